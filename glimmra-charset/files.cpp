#include "files.h"

#include "platform/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace charsettool {

QString readCharsetFile(const QString& path, glimmra::Charset& out) {
    QFile file;
    const platform::OpenResult opened = platform::openRegularFile(file, path);
    if (!opened.ok) {
        return opened.notFound ? QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(path)
                               : QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
                                     .arg(path, opened.reason);
    }
    // One byte past the limit is enough for the parser to refuse a larger file.
    const QByteArray text = file.read(glimmra::maxCharsetFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
            .arg(path, file.errorString());
    }
    const glimmra::CharsetResult parsed = glimmra::Charset::parse(text, out);
    if (!parsed) {
        return QStringLiteral("„%1“, %2").arg(path, parsed.error);
    }
    return {};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const auto failed = [&path](const QString& reason) {
        return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(path, reason);
    };
    if (const QString problem = platform::saveTargetProblem(path); !problem.isEmpty()) {
        return failed(problem);
    }
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists()) {
        return failed(QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(folder.filePath()));
    }
    if (!folder.isDir()) {
        return failed(QStringLiteral("„%1“ ist kein Ordner.").arg(folder.filePath()));
    }
    QSaveFile file(path);
    // The system's reason, in German where there is one; Qt's text only without it.
    const auto reason = [&file](int error) {
        return error != 0 ? platform::errorText(error) : file.errorString();
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(reason(errno));
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const int error = errno;
        file.cancelWriting();
        return failed(reason(error));
    }
    errno = 0;
    if (!file.commit()) {
        return failed(reason(errno));
    }
    return {};
}

} // namespace charsettool
