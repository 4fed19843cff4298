#pragma once

#include <QImage>

class QPainter;

namespace platform {

// Draws a program icon into a size x size square; the same drawing makes the window
// icons, the desktop's PNG icons and its scalable SVG icon.
using IconPainter = void (*)(QPainter& painter, int size);

// The icon at size x size pixels on a transparent ground.
QImage iconImage(IconPainter paint, int size);

} // namespace platform
