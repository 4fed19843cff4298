#pragma once

#include <QImage>

namespace glyphforge {

// The program icon: a glyph cell of red LEDs showing an "A", with a pen drawing on
// it. Pure drawing, usable at any size from 16 to 256 pixels without a window.
QImage drawIcon(int size);

} // namespace glyphforge
