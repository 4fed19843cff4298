#include "files.h"

#include "platform/file_access.h"
#include "platform/file_save.h"

namespace charsettool {

QString readCharsetFile(const QString& path, glimmra::Charset& out) {
    // The library's loader, so that the tool and the editor word every failure alike.
    return out.load(path).error;
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (const QString problem = platform::saveFile(path, bytes); !problem.isEmpty()) {
        return platform::cannotWriteMessage(path, problem);
    }
    return {};
}

} // namespace charsettool
