#pragma once

#include <QImage>

namespace dotpaint {

// The program icon at any size from 16 to 256 pixels: an LED canvas with a painted
// stroke in palette colours and a brush. Pure drawing, no window needed.
QImage drawIcon(int size);

} // namespace dotpaint
