#include "program_info.h"

#include "icon.h"

#include "about/program.h"

namespace dotpaint {

QString programTitle() {
    return QStringLiteral("dotpaint");
}

about::AboutInfo aboutInfo() {
    return about::programInfo(
        programTitle(),
        QStringLiteral("Ein Programm, das Draw mit dem QXGlimmra.ocx-Element realisiert."),
        &drawIcon);
}

} // namespace dotpaint
