#include "dotclock/icon.h"

#include "dotclock/ledicon.h"

namespace dotclock {

// Two LED lines, as the clock shows its date over its time.
QImage drawIcon(int size) {
    return clockicon::drawLedIcon(size, {QStringLiteral("12"), QStringLiteral("34")});
}

} // namespace dotclock
