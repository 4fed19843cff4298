#include <Glimmra/file_save.h>

#include <Glimmra/file_access.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// Written over the old bytes and cut to length at the end, rather than emptied first, so
// that a text no longer than the old one needs no room beyond the file's own blocks. (Qt's
// own direct-write fallback of QSaveFile empties the file first, and falls back on EACCES
// only, not on the EPERM of an immutable folder.)
QString writeInPlace(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errorText(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegularFileReason(path);
    }
    int error = 0;
    qsizetype done = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n == 0) {
            error = EIO;
        }
    }
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        return {};
    }
    QString reason = errorText(error);
    if (done > 0) {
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
            ::access(QFile::encodeName(target).constData(), W_OK) == 0) {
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
