#include "window_minimum.h"

#include "platform/twips.h"

#include <QWidget>

namespace platform {

void keepMinimumOuterSizeTwips(QWidget* window, QSizeF minimum, std::function<void()> layout) {
    setMinimumOuterSizeTwips(window, minimum.width(), minimum.height());
    layOutOnRestore(window, std::move(layout));
}

std::optional<QSizeF> outerSizeToLayOutTwips(QWidget* window, QSizeF minimum) {
    if (window->isMinimized()) {
        return std::nullopt;
    }
    return raiseToMinimumOuterSizeTwips(window, minimum.width(), minimum.height());
}

} // namespace platform
