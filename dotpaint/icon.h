#pragma once

#include <QImage>

class QPainter;

namespace dotpaint {

// The program icon at any size from 16 to 256 pixels: an LED canvas with a painted
// stroke in palette colours and a brush. Pure drawing, no window needed.
QImage drawIcon(int size);

// The same drawing on any painter, into a size x size square from (0, 0).
void paintIcon(QPainter& painter, int size);

} // namespace dotpaint
