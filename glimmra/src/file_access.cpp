#include <Glimmra/file_access.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmra {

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

// Why a new file cannot be made at `path` for want of its folder; empty when the folder
// is there.
QString folderProblem(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        return errno == ENOENT ? QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(folder)
                               : errorText(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return QStringLiteral("„%1“ ist kein Ordner.").arg(folder);
    }
    return {};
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
    case EINVAL:
        return QStringLiteral("Diese Datei lässt sich so nicht lesen oder schreiben.");
    case EBADF:
        return QStringLiteral("Die Datei ist dafür nicht geöffnet.");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Dateisystem.");
    case ENOTEMPTY:
        return QStringLiteral("Der Ordner ist nicht leer.");
    case EOPNOTSUPP:
        return QStringLiteral("Das Dateisystem kann das nicht.");
    case EOVERFLOW:
        return QStringLiteral("Die Datei ist für diesen Zugriff zu groß.");
    case ESPIPE:
        return QStringLiteral("Die Datei lässt sich nur der Reihe nach lesen.");
    case EPIPE:
        return QStringLiteral("Die Gegenseite hat die Verbindung geschlossen.");
    case ETIMEDOUT:
        return QStringLiteral("Das Netzlaufwerk antwortet nicht.");
    case ENOLCK:
        return QStringLiteral("Die Datei lässt sich nicht sperren.");
    default:
        return QStringLiteral("Das System meldet den Fehler Nummer %1.").arg(errorNumber);
    }
}

QString errorText(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("Beim Lesen ist ein Fehler aufgetreten.");
    case QFileDevice::WriteError:
        return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten.");
    case QFileDevice::FatalError:
        return QStringLiteral("Ein schwerer Fehler ist aufgetreten.");
    case QFileDevice::ResourceError:
        return QStringLiteral("Es fehlt an Platz, Speicher oder freien Dateien.");
    case QFileDevice::OpenError:
        return QStringLiteral("Die Datei lässt sich nicht öffnen.");
    case QFileDevice::AbortError:
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    case QFileDevice::TimeOutError:
        return QStringLiteral("Die Zeit für den Vorgang ist abgelaufen.");
    case QFileDevice::RemoveError:
        return QStringLiteral("Die Datei lässt sich nicht löschen.");
    case QFileDevice::RenameError:
        return QStringLiteral("Die Datei lässt sich nicht umbenennen.");
    case QFileDevice::PositionError:
        return QStringLiteral("Die Stelle in der Datei lässt sich nicht anspringen.");
    case QFileDevice::ResizeError:
        return QStringLiteral("Die Größe der Datei lässt sich nicht ändern.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Die Zugriffsrechte lassen sich nicht ändern.");
    case QFileDevice::CopyError:
        return QStringLiteral("Die Datei lässt sich nicht kopieren.");
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("Ein unbekannter Fehler ist aufgetreten.");
}

QString errorText(int errorNumber, QFileDevice::FileError error) {
    return errorNumber != 0 ? errorText(errorNumber) : errorText(error);
}

QString notFoundMessage(const QString& path) {
    return QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(path);
}

QString cannotReadMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(path, reason);
}

QString cannotWriteMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(path, reason);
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
        return {false, false, errorText(QFileDevice::OpenError)};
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

QString plantedLink(const QString& path) {
    // Walked one name at a time as the kernel does, so that a link in any folder on the
    // way counts, and ".." after a link leads where the kernel would go.
    QString absolute = path;
    if (!absolute.startsWith(u'/')) {
        absolute = QDir::currentPath() + u'/' + path;
    }
    QStringList pending = absolute.split(u'/', Qt::SkipEmptyParts);
    QString done; // the part walked so far, free of links; empty for "/"
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name == QLatin1String(".")) {
            continue;
        }
        if (name == QLatin1String("..")) {
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf(u'/')));
            continue;
        }
        const QString here = done + u'/' + name;
        const QByteArray hereName = QFile::encodeName(here);
        struct stat st {};
        if (::lstat(hereName.constData(), &st) != 0) {
            return {}; // nothing further is there, so no link is followed
        }
        if (!S_ISLNK(st.st_mode)) {
            done = here;
            continue;
        }
        struct stat folder {};
        const QByteArray folderName =
            QFile::encodeName(done.isEmpty() ? QStringLiteral("/") : done);
        if (::stat(folderName.constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
            (folder.st_mode & S_IWOTH) && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid) {
            return here;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(hereName.constData(), target, sizeof target);
        if (n <= 0 || ++links > 40) {
            return {}; // a loop or a link that cannot be read: the write itself fails
        }
        const QString next = QFile::decodeName(QByteArray(target, n));
        if (next.startsWith(u'/')) {
            done.clear();
        }
        pending = next.split(u'/', Qt::SkipEmptyParts) + pending;
    }
    return {};
}

QString saveTargetProblem(const QString& path) {
    if (const QString link = plantedLink(path); !link.isEmpty()) {
        const QString what = link == QFileInfo(path).absoluteFilePath()
                                 ? QStringLiteral("Das")
                                 : QStringLiteral("„%1“").arg(link);
        return QStringLiteral("%1 ist eine symbolische Verknüpfung, die ein anderer Benutzer in "
                              "einem gemeinsamen Ordner angelegt hat; durch sie wird nicht "
                              "geschrieben.")
            .arg(what);
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        // Not there: what matters is whether its folder is.
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            return errorText(error);
        }
        const QString folder = folderProblem(path);
        return folder.isEmpty() && error != ENOENT ? errorText(error) : folder;
    }
    if (S_ISLNK(st.st_mode)) {
        if (::stat(name.constData(), &st) != 0) {
            // A dangling link: saving would create its target, as for a new file.
            return errno == ENOENT ? folderProblem(QFileInfo(path).symLinkTarget())
                                   : errorText(errno);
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

} // namespace glimmra
