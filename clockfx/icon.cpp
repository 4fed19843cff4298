#include "clockfx/icon.h"

#include "clock/ledicon.h"
#include "platform/icon_image.h"

namespace clockfx {

// A one-line LED time; the minutes are left out where they would not be legible.
QImage drawIcon(int size) {
    return platform::iconImage(&paintIcon, size);
}

void paintIcon(QPainter& painter, int size) {
    clockicon::paintLedIcon(painter, size,
                            {size >= 24 ? QStringLiteral("12:34") : QStringLiteral("12")});
}

} // namespace clockfx
