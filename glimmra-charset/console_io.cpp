#include "console_io.h"

#include "platform/file_access.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace charsettool {

namespace {

// The German reason of a failed read or write: by its error number, else by the kind
// of file error the stream knows.
QString reasonOf(const QIODevice& stream, int error) {
    const auto* file = qobject_cast<const QFileDevice*>(&stream);
    return platform::errorText(error, file ? file->error() : QFileDevice::UnspecifiedError);
}

} // namespace

QString inputName(const QString& path) {
    return isStandardStream(path) ? QStringLiteral("Standardeingabe") : path;
}

QString outputName(const QString& path) {
    return isStandardStream(path) ? QStringLiteral("Standardausgabe") : path;
}

QString readStream(QIODevice& in, qint64 limit, QByteArray& out) {
    out.clear();
    if (!in.isReadable()) {
        return QStringLiteral("Die Standardeingabe kann nicht gelesen werden.");
    }
    char chunk[64 * 1024];
    while (out.size() <= limit) {
        errno = 0;
        const qint64 n = in.read(chunk, sizeof chunk);
        if (n < 0) {
            const int error = errno;
            return QStringLiteral("Die Standardeingabe kann nicht gelesen werden: %1")
                .arg(reasonOf(in, error));
        }
        if (n == 0) {
            break;
        }
        out.append(chunk, n);
    }
    return {};
}

QString writeStream(QIODevice& out, const QByteArray& bytes) {
    const auto failed = [&out](int error) {
        return QStringLiteral("Die Standardausgabe kann nicht geschrieben werden: %1")
            .arg(reasonOf(out, error));
    };
    if (!out.isWritable()) {
        return failed(EBADF);
    }
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        return failed(errno);
    }
    if (auto* file = qobject_cast<QFileDevice*>(&out); file != nullptr && !file->flush()) {
        return failed(errno);
    }
    return {};
}

std::optional<FileIdentity> identityOf(const QString& path, const QIODevice* stream) {
    struct stat st {};
    if (isStandardStream(path)) {
        const auto* file = qobject_cast<const QFileDevice*>(stream);
        if (file == nullptr || file->handle() < 0 || ::fstat(file->handle(), &st) != 0) {
            return std::nullopt;
        }
    } else if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    // A terminal or a pipe can be both input and output without harm.
    if (!S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{st.st_dev, st.st_ino};
}

} // namespace charsettool
