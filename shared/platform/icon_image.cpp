#include "icon_image.h"

#include <QPainter>
#include <algorithm>

namespace platform {

QImage iconImage(IconPainter paint, int size) {
    size = std::clamp(size, minIconSize, maxIconSize);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, size);
    return image;
}

} // namespace platform
