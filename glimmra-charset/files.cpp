#include "files.h"

#include "platform/file_access.h"
#include "platform/file_save.h"

#include <QFile>

namespace charsettool {

QString readCharsetFile(const QString& path, glimmra::Charset& out) {
    QFile file;
    const platform::OpenResult opened = platform::openRegularFile(file, path);
    if (!opened.ok) {
        return opened.notFound ? platform::notFoundMessage(path)
                               : platform::cannotReadMessage(path, opened.reason);
    }
    // One byte past the limit is enough for the parser to refuse a larger file.
    QByteArray text;
    if (const QString problem = platform::readAtMost(file, glimmra::maxCharsetFileSize + 1, text);
        !problem.isEmpty()) {
        return platform::cannotReadMessage(path, problem);
    }
    const glimmra::CharsetResult parsed = glimmra::Charset::parse(text, out);
    if (!parsed) {
        return QStringLiteral("„%1“, %2").arg(path, parsed.error);
    }
    return {};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (const QString problem = platform::saveFile(path, bytes); !problem.isEmpty()) {
        return platform::cannotWriteMessage(path, problem);
    }
    return {};
}

} // namespace charsettool
