#include "program_info.h"

#include "icon.h"

#include <QPixmap>

namespace dotpaint {

QString programTitle() {
    return QStringLiteral("dotpaint");
}

about::AboutInfo aboutInfo() {
    about::AboutInfo info;
    info.title = programTitle();
    info.major = 1;
    info.minor = 0;
    info.revision = 0;
    info.description =
        QStringLiteral("Ein Programm, das Draw mit dem QXGlimmra.ocx-Element realisiert.");
    info.comments = about::buildComments();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(drawIcon(size)));
    }
    info.icon = icon;
    return info;
}

} // namespace dotpaint
