#pragma once

#include "led_grid.h"
#include "led_matrix.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace glimmra {

// A grid with fewer pixels than LEDs: each pixel shows the LEDs it covers. Draws the
// pixels of a device rectangle into an RGB32 image, held detached, whose top-left pixel
// is the device pixel targetOrigin.
void drawThumbnailPixels(const LedMatrix& leds, const LedLook& look, const LedLayout& layout,
                         QImage& target, const QRect& pixels, const QPoint& targetOrigin);

} // namespace glimmra
