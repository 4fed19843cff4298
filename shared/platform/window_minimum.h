#pragma once

#include <QSizeF>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// What every resizable form does with its smallest outer size (in twips): the window
// system keeps the window from going below it, and the form lays the window out again
// (`layout`, its resize handler) whenever it leaves the minimised state, since it may
// have been resized while minimised, when its layout did nothing.
void keepMinimumOuterSizeTwips(QWidget* window, QSizeF minimum, std::function<void()> layout);

// The start of a resize handler: nothing while the window is minimised, where there is
// nothing to lay out; else the outer size in twips the layout is to follow, with a window
// below its minimum raised to it first. The resize that raising causes lays the window
// out again with the same result.
std::optional<QSizeF> outerSizeToLayOutTwips(QWidget* window, QSizeF minimum);

} // namespace platform
