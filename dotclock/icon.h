#pragma once

#include <QImage>

namespace dotclock {

// The program icon, a two-line LED clock face, at any size from 16 to 256 pixels.
QImage drawIcon(int size);

} // namespace dotclock
