#include "file_access.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString kindReason(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("Das ist ein Ordner, keine gewöhnliche Datei.");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("Das ist eine benannte Pipe (FIFO), keine gewöhnliche Datei.");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("Das ist ein Socket, keine gewöhnliche Datei.");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("Das ist ein Gerät, keine gewöhnliche Datei.");
    }
    return QStringLiteral("Das ist keine gewöhnliche Datei.");
}

} // namespace

QString errorText(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    case ENOENT:
        return QStringLiteral("Die Datei wurde nicht gefunden.");
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent ist erschöpft.");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß.");
    case EROFS:
        return QStringLiteral("Das Dateisystem ist schreibgeschützt.");
    case EIO:
        return QStringLiteral("Beim Lesen oder Schreiben ist ein Ein-/Ausgabefehler aufgetreten.");
    case ELOOP:
        return QStringLiteral("Zu viele symbolische Verknüpfungen.");
    case EISDIR:
        return QStringLiteral("Das ist ein Ordner, keine gewöhnliche Datei.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät gibt es nicht.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei ist belegt.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case ENOMEM:
        return QStringLiteral("Der Speicher reicht nicht aus.");
    case EAGAIN:
        return QStringLiteral("Die Datei ist gerade nicht verfügbar.");
    case EEXIST:
        return QStringLiteral("Die Datei ist schon vorhanden.");
    case EINTR:
        return QStringLiteral("Der Vorgang wurde unterbrochen.");
    case ESTALE:
        return QStringLiteral("Die Datei auf dem Netzlaufwerk ist nicht mehr gültig.");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

QString errorText(const QString& systemText) {
    // Qt reports file errors with the system's text for the error number, not the number.
    for (int error = 1; error < 256; ++error) {
        if (systemText == QString::fromLocal8Bit(std::strerror(error))) {
            return errorText(error);
        }
    }
    return systemText;
}

QString notRegularFileReason(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) {
        return {};
    }
    return kindReason(st.st_mode);
}

OpenResult openRegularFile(QFile& file, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        return {false, error == ENOENT, errorText(error)};
    }
    if (!S_ISREG(st.st_mode)) {
        return {false, false, kindReason(st.st_mode)};
    }
    // The path may be swapped for a FIFO between the check and the open: open without
    // blocking and check what was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {false, error == ENOENT, errorText(error)};
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = kindReason(st.st_mode);
        ::close(fd);
        return {false, false, reason};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {false, false, file.errorString()};
    }
    return {true, false, {}};
}

QString readAtMost(QFile& file, qint64 limit, QByteArray& out) {
    out.clear();
    const int fd = file.handle();
    if (fd < 0) {
        return errorText(EBADF);
    }
    // Read straight from the descriptor, so that a failure keeps its error number; the
    // buffer grows with what comes, not with the limit.
    constexpr qint64 chunk = 64 * 1024;
    QByteArray buffer;
    while (buffer.size() < limit) {
        const qsizetype have = buffer.size();
        const qint64 want = std::min(chunk, limit - have);
        buffer.resize(have + static_cast<qsizetype>(want));
        const ssize_t n = ::read(fd, buffer.data() + have, static_cast<size_t>(want));
        if (n < 0) {
            const int error = errno;
            buffer.resize(have);
            if (error == EINTR) {
                continue;
            }
            return errorText(error);
        }
        buffer.resize(have + n);
        if (n == 0) {
            break;
        }
    }
    out = buffer;
    return {};
}

QString saveTargetProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        return errno == ENOENT ? QString() : errorText(errno);
    }
    if (S_ISLNK(st.st_mode)) {
        if (::stat(name.constData(), &st) != 0) {
            // A dangling link: saving would create its target, as for a new file.
            return errno == ENOENT ? QString() : errorText(errno);
        }
    }
    if (!S_ISREG(st.st_mode)) {
        return kindReason(st.st_mode);
    }
    // The file is replaced only where it may be written: an immutable file or a read-only
    // mount stops root too.
    if (::access(name.constData(), W_OK) != 0) {
        return errorText(errno);
    }
    return {};
}

} // namespace platform
