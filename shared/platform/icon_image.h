#pragma once

#include <QImage>

class QPainter;

namespace platform {

// Draws a program icon into a size x size square; the same drawing makes the window
// icons, the desktop's PNG icons and its scalable SVG icon.
using IconPainter = void (*)(QPainter& painter, int size);

// The sizes a program icon is drawn at; the desktop asks for no others.
inline constexpr int minIconSize = 16;
inline constexpr int maxIconSize = 256;

// The icon on a transparent ground, size x size pixels for a size from minIconSize to
// maxIconSize; a size outside gets the nearest of them, which a caller scales.
QImage iconImage(IconPainter paint, int size);

} // namespace platform
