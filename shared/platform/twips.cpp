#include "twips.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

int toPixels(double twips) {
    if (!std::isfinite(twips)) {
        return 0;
    }
    const double px = std::round(twips / twipsPerPixel);
    return static_cast<int>(std::clamp(px, -1.0e6, 1.0e6));
}

double toTwips(int pixels) { return static_cast<double>(pixels) * twipsPerPixel; }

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

double outerWidthTwips(const QWidget* window) {
    return toTwips(window->width()) + frameWidthTwips;
}

double outerHeightTwips(const QWidget* window) {
    return toTwips(window->height()) + frameHeightTwips;
}

void setOuterSizeTwips(QWidget* window, double width, double height) {
    window->resize(std::max(0, toPixels(width - frameWidthTwips)),
                   std::max(0, toPixels(height - frameHeightTwips)));
}

void setMinimumOuterSizeTwips(QWidget* window, double width, double height) {
    window->setMinimumSize(std::max(0, toPixels(width - frameWidthTwips)),
                           std::max(0, toPixels(height - frameHeightTwips)));
}

} // namespace platform
