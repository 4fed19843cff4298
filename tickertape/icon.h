#pragma once

#include <QImage>

namespace tickertape {

// The program icon: a strip of LEDs with a text running out to the left, at any size
// from 16 to 256 pixels.
QImage drawIcon(int size);

} // namespace tickertape
