#include "dotclock/icon.h"

#include "clock/ledicon.h"
#include "platform/icon_image.h"

namespace dotclock {

// Two LED lines, as the clock shows its date over its time.
QImage drawIcon(int size) {
    return platform::iconImage(&paintIcon, size);
}

void paintIcon(QPainter& painter, int size) {
    clockicon::paintLedIcon(painter, size, {QStringLiteral("12"), QStringLiteral("34")});
}

} // namespace dotclock
