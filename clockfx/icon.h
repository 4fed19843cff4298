#pragma once

#include <QImage>

namespace clockfx {

// The program icon, a small one-line LED clock display, at any size from 16 to 256 pixels.
QImage drawIcon(int size);

} // namespace clockfx
