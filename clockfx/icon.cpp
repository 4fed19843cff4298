#include "clockfx/icon.h"

#include "dotclock/ledicon.h"

namespace clockfx {

// A one-line LED time; the minutes are left out where they would not be legible.
QImage drawIcon(int size) {
    return clockicon::drawLedIcon(size,
                                  {size >= 24 ? QStringLiteral("12:34") : QStringLiteral("12")});
}

} // namespace clockfx
