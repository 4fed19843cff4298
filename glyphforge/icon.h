#pragma once

#include <QImage>

class QPainter;

namespace glyphforge {

// The program icon: a glyph cell of red LEDs showing an "A", with a pen drawing on
// it. Pure drawing, usable at any size from 16 to 256 pixels without a window.
QImage drawIcon(int size);

// The same drawing on any painter, into a size x size square from (0, 0).
void paintIcon(QPainter& painter, int size);

} // namespace glyphforge
