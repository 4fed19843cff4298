#include "about_info.h"

namespace about {

QString buildComments() {
    return QStringLiteral(GLIMMRA_COMMENTS);
}

} // namespace about
