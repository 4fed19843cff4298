#include "led_grid.h"

#include "led_matrix.h"

#include <algorithm>
#include <cmath>

namespace glimmra {

int frameWidth(const LedLook& look) {
    if (!look.borderStyle) {
        return 0;
    }
    return look.appearance ? 2 : 1;
}

QSize comfortableSize(int columns, int rows, const LedLook& look) {
    constexpr int pitch = 8;
    constexpr int largest = 1600;
    const int longest = std::max(columns, rows);
    const int fitting = std::clamp(largest / longest, 1, pitch);
    const int frame = 2 * frameWidth(look);
    return {columns * fitting + frame, rows * fitting + frame};
}

std::pair<int, int> LedAxis::pixelsOf(int i) const {
    if (!thumbnail()) {
        return {cellStart(i), cellEnd(i) - 1};
    }
    // Every pixel that covers part of the LED shows it.
    const std::int64_t first = static_cast<std::int64_t>(i) * length / count;
    const std::int64_t last = (static_cast<std::int64_t>(i + 1) * length + count - 1) / count - 1;
    return {origin + static_cast<int>(first),
            origin + static_cast<int>(std::min<std::int64_t>(last, length - 1))};
}

std::pair<int, int> LedAxis::ledsAt(int pixel) const {
    if (!thumbnail()) {
        const int i = static_cast<int>(indexAt(pixel));
        return {i, i};
    }
    const std::int64_t p = pixel - origin;
    const std::int64_t first = p * count / length;
    const std::int64_t last = ((p + 1) * count + length - 1) / length - 1;
    return {static_cast<int>(first), static_cast<int>(std::min<std::int64_t>(last, count - 1))};
}

std::int64_t LedAxis::indexAt(std::int64_t pixel) const {
    const std::int64_t p = pixel - origin;
    if (length <= 0) {
        return p < 0 ? -1 : count; // the frame leaves no room: every pixel is off the grid
    }
    // The last cell starting at or before the pixel; off the grid the cells go on at
    // the same pitch.
    return floorDiv((p + 1) * count - 1, length);
}

LedLayout LedLayout::make(const QSize& device, qreal dpr, const LedLook& look, int columns,
                          int rows) {
    LedLayout l;
    l.dpr = dpr;
    l.device = device;
    // The grid lies inside the frame, so the frame never covers an LED.
    l.frame = static_cast<int>(std::lround(frameWidth(look) * l.dpr));
    l.columns = {l.frame, std::max(0, l.device.width() - 2 * l.frame), columns};
    l.rows = {l.frame, std::max(0, l.device.height() - 2 * l.frame), rows};
    if (look.shape == 0 || l.empty()) {
        return l; // rectangles fill their cells
    }
    // Shapes 1 to 3 keep about a seventh of the pitch free, at least a pixel, on an
    // axis of two pixels a LED or more; the same gap both ways, so rows and columns
    // look alike. Narrower cells give the whole cell to the body.
    const double pitchX = static_cast<double>(l.columns.length) / l.columns.count;
    const double pitchY = static_cast<double>(l.rows.length) / l.rows.count;
    const int wanted = std::max(1, static_cast<int>(std::lround(std::min(pitchX, pitchY) * 0.14)));
    auto part = [wanted](LedAxis& axis) {
        const int narrowest = axis.length / axis.count;
        if (narrowest < 2) {
            return;
        }
        const int gap = std::min(wanted, narrowest - 1);
        axis.body = narrowest - gap;
        axis.inset = gap / 2;
        if (narrowest < 4) {
            axis.gap = gap;
        }
    };
    part(l.columns);
    part(l.rows);
    return l;
}

QRect LedLayout::cell(int x, int y) const {
    const auto [left, right] = columns.pixelsOf(x);
    const auto [top, bottom] = rows.pixelsOf(y);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect LedLayout::sprite(int x, int y) const {
    if (thumbnail()) {
        return cell(x, y);
    }
    return QRect(columns.spriteStart(x), rows.spriteStart(y), columns.spriteLength(x),
                 rows.spriteLength(y));
}

QPointF LedLayout::ledAt(const QPointF& pos) const {
    if (columns.length <= 0 || rows.length <= 0) {
        return {-1, -1};
    }
    // The device pixel under the pointer belongs to the LED whose drawn cell holds it.
    // A position that is not a number is off the grid; far ones are clamped first.
    auto index = [](double device, const LedAxis& axis) {
        if (std::isnan(device)) {
            return qreal(-1);
        }
        const double pixel = std::clamp(std::floor(device), -1.0e7, 1.0e7);
        return static_cast<qreal>(axis.indexAt(static_cast<std::int64_t>(pixel)));
    };
    return {index(pos.x() * dpr, columns), index(pos.y() * dpr, rows)};
}

} // namespace glimmra
