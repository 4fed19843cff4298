#include "about_info.h"

namespace about {

QString buildComments() {
    return QStringLiteral(GLIMMRA_COMMENTS);
}

QString versionText(const AboutInfo& info) {
    return QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
}

} // namespace about
