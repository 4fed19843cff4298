#include "twips.h"

#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

void placeTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(toPixels(left), toPixels(top), std::max(0, toPixels(width)),
                        std::max(0, toPixels(height)));
}

static int menuBarHeight(const QWidget* window) {
    if (const auto* main = qobject_cast<const QMainWindow*>(window)) {
        if (QWidget* bar = main->menuWidget()) {
            return bar->sizeHint().height();
        }
    }
    return 0;
}

void setClientSizeTwips(QWidget* window, double width, double height) {
    window->resize(toPixels(width), toPixels(height) + menuBarHeight(window));
}

// A size set in twips reads back exactly as long as the window keeps the pixel
// size it produced; twips finer than a pixel would otherwise drift by rounding.
static const char* const requestedProperty = "platformOuterTwips";
static const char* const resultProperty = "platformOuterPixels";

static QSizeF requestedOuter(const QWidget* window) {
    const QVariant pixels = window->property(resultProperty);
    if (pixels.isValid() && pixels.toSize() == window->size()) {
        return window->property(requestedProperty).toSizeF();
    }
    return {toTwips(window->width()) + frameWidthTwips,
            toTwips(window->height()) + frameHeightTwips};
}

double outerWidthTwips(const QWidget* window) {
    return requestedOuter(window).width();
}

double outerHeightTwips(const QWidget* window) {
    return requestedOuter(window).height();
}

void setOuterSizeTwips(QWidget* window, double width, double height) {
    const QSize pixels(std::max(0, toPixels(width - frameWidthTwips)),
                       std::max(0, toPixels(height - frameHeightTwips)));
    window->setProperty(requestedProperty, QSizeF(width, height));
    window->setProperty(resultProperty, pixels);
    window->resize(pixels);
    if (window->size() != pixels) {
        // The window refused the size (a minimum, say): what it has is what counts.
        window->setProperty(resultProperty, QVariant());
    }
}

// A minimum in whole pixels: rounded up, so that a window at its minimum is never below
// it in twips. A hair's breadth over a pixel from arithmetic does not count.
static int minimumPixels(double twips) {
    if (!std::isfinite(twips)) {
        return 0;
    }
    const double px = std::ceil(twips / twipsPerPixel - 1e-9);
    return static_cast<int>(std::clamp(px, 0.0, 1.0e6));
}

// The smallest outer size in whole pixels that is not below the given one.
static double minimumOuterTwips(double twips, int frameTwips) {
    return toTwips(minimumPixels(twips - frameTwips)) + frameTwips;
}

QSizeF raiseToMinimumOuterSizeTwips(QWidget* window, double minWidth, double minHeight) {
    const double width = outerWidthTwips(window);
    const double height = outerHeightTwips(window);
    if (width >= minWidth && height >= minHeight) {
        return {width, height};
    }
    const QSizeF raised(width >= minWidth ? width : minimumOuterTwips(minWidth, frameWidthTwips),
                        height >= minHeight ? height
                                            : minimumOuterTwips(minHeight, frameHeightTwips));
    setOuterSizeTwips(window, raised.width(), raised.height());
    return raised;
}

void setMinimumOuterSizeTwips(QWidget* window, double width, double height) {
    window->setMinimumSize(minimumPixels(width - frameWidthTwips),
                           minimumPixels(height - frameHeightTwips));
}

namespace {

class RestoreLayout final : public QObject {
public:
    RestoreLayout(QWidget* window, std::function<void()> layout)
        : QObject(window), window_(window), layout_(std::move(layout)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange &&
            !window_->isMinimized()) {
            layout_();
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> layout_;
};

} // namespace

void layOutOnRestore(QWidget* window, std::function<void()> layout) {
    new RestoreLayout(window, std::move(layout));
}

} // namespace platform
