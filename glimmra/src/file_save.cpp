#include <Glimmra/file_save.h>

#include <Glimmra/file_access.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmra {

namespace {

// Where the save ends after following links, as QSaveFile follows them.
QString finalTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

// Writes all of `bytes` at `offset`; 0 or the errno of the failure.
int writeAllAt(int fd, const char* bytes, qsizetype size, off_t offset) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(fd, bytes + done, static_cast<size_t>(size - done), offset + done);
        if (n > 0) {
            done += n;
        } else if (n == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Reads the first `size` bytes; 0 or the errno of the failure.
int readStart(int fd, QByteArray& into, qsizetype size) {
    into.resize(size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into.data() + done, static_cast<size_t>(size - done), done);
        if (n > 0) {
            done += n;
        } else if (n == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Written over the old bytes, where the folder leaves no room for a temporary file. The
// room is reserved before the first byte, so that a full disk or a file-size limit stops
// the save while the old file is still whole; the bytes that are written over are kept,
// and put back with the old length if the write fails after all. (Qt's own direct-write
// fallback of QSaveFile empties the file first, and falls back on EACCES only, not on the
// EPERM of an immutable folder.)
QString writeInPlace(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errorText(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegularFileReason(path);
    }
    const off_t oldSize = st.st_size;
    QByteArray kept;
    if (const int error = readStart(fd, kept, std::min<qsizetype>(bytes.size(), oldSize));
        error != 0) {
        ::close(fd);
        return errorText(error);
    }
    // Holes in the old file need room as much as its growth does. A file system that
    // cannot reserve leaves the kept bytes as the only guard.
    int error = bytes.isEmpty() ? 0 : ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (error == EOPNOTSUPP || error == EINVAL) {
        error = 0;
    }
    if (error != 0) {
        // An emulated reservation may have grown the file before it failed.
        [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
        ::close(fd);
        return errorText(error);
    }
    error = writeAllAt(fd, bytes.constData(), bytes.size(), 0);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    bool restored = true;
    if (error != 0) {
        restored = writeAllAt(fd, kept.constData(), kept.size(), 0) == 0 &&
                   ::ftruncate(fd, oldSize) == 0 && (::fsync(fd) == 0 || errno == EINVAL);
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        return {};
    }
    QString reason = errorText(error);
    if (!restored) {
        reason += QStringLiteral(" Die Datei ist dabei zum Teil überschrieben worden.");
    }
    return reason;
}

// The new file takes the old one's owner and group: a save as root would otherwise hand
// a user's file to root. A user may still keep a group he belongs to.
void keepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0) {
        return;
    }
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    // A change of owner clears set-id bits; the permissions stay those of the old file.
    ::fchmod(fd, old.st_mode & 0777);
}

} // namespace

QString saveFile(QSaveFile& file, const QByteArray& bytes) {
    const QString path = file.fileName();
    if (const QString problem = saveTargetProblem(path); !problem.isEmpty()) {
        return problem;
    }
    const QString target = finalTarget(path);
    struct stat old {};
    const bool existed = ::stat(QFile::encodeName(target).constData(), &old) == 0;

    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        // The folder forbids the temporary file, but the file itself may be written.
        if (existed && (error == EACCES || error == EPERM) &&
            ::access(QFile::encodeName(target).constData(), R_OK | W_OK) == 0) {
            return writeInPlace(target, bytes);
        }
        return errorText(error, file.error());
    }
    if (existed) {
        keepOwnerAndMode(file.handle(), old);
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const int error = errno;
        const QFileDevice::FileError kind = file.error();
        file.cancelWriting();
        if (error == 0 && kind == QFileDevice::NoError && written >= 0) {
            return QStringLiteral("Es wurden nur %1 von %2 Bytes geschrieben.")
                .arg(written)
                .arg(bytes.size());
        }
        return errorText(error, kind == QFileDevice::NoError ? QFileDevice::WriteError : kind);
    }
    errno = 0;
    if (!file.commit()) {
        return errorText(errno, file.error());
    }
    return {};
}

QString saveFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return saveFile(file, bytes);
}

} // namespace glimmra
