#pragma once

#include <QImage>

class QPainter;
#include <QPixmap>

namespace pegjump {

// The program icon: the start position, a cross of white pegs around a grey centre.
// Any size from 16 to 256 pixels; needs no window.
QImage drawIcon(int size);

// The same drawing on any painter, into a size x size square from (0, 0).
void paintIcon(QPainter& painter, int size);

// The pointer shown while a peg is carried: a 32 x 32 white disc with a black rim
// filling the square, transparent outside it.
QPixmap drawPegPointer();

} // namespace pegjump
