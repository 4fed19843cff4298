#pragma once

#include <QImage>

class QPainter;

namespace tickertape {

// The program icon: a strip of LEDs with a text running out to the left, at any size
// from 16 to 256 pixels.
QImage drawIcon(int size);

// The same drawing on any painter, into a size x size square from (0, 0).
void paintIcon(QPainter& painter, int size);

} // namespace tickertape
