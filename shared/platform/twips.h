#pragma once

#include <Glimmra/twips.h>

#include <QSize>
#include <functional>

class QWidget;

namespace platform {

// The unit and its conversions belong to the widget's library.
using glimmra::toPixels;
using glimmra::toTwips;
using glimmra::twipsPerPixel;

// The frame that a window's outer size adds to its Qt size. Fixed, so that the
// layouts come out the same under any window manager and in headless tests.
inline constexpr int frameWidthTwips = 100;
inline constexpr int frameHeightTwips = 500;

// Places a control inside its parent, all four values in twips.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

// Client size of a main window at start: the Qt size without the menu bar.
void setClientSizeTwips(QWidget* window, double width, double height);

double outerWidthTwips(const QWidget* window);
double outerHeightTwips(const QWidget* window);
void setOuterSizeTwips(QWidget* window, double width, double height);
// Minimums are rounded up to whole pixels, so that a window is never below one in twips.
void setMinimumOuterSizeTwips(QWidget* window, double width, double height);

// Raises a window that is smaller than the given outer size to it, rounded up to whole
// pixels (which raises its resize again at once), and gives the outer size its layout is
// to follow: the size asked for, since a window system may apply it later.
QSizeF raiseToMinimumOuterSizeTwips(QWidget* window, double minWidth, double minHeight);

// Lays a window out again whenever it leaves the minimised state: restoring need not
// resize it, yet it may have been resized while minimised, when its layout did nothing.
// `layout` is the window's resize handler; it runs while the window lives.
void layOutOnRestore(QWidget* window, std::function<void()> layout);

} // namespace platform
