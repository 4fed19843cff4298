#include "icon.h"

#include "platform/icon_image.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace dotpaint {

QImage drawIcon(int size) {
    return platform::iconImage(&paintIcon, size);
}

void paintIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // The canvas: a dark board of 6 x 6 square LEDs.
    const QRectF board(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawRoundedRect(board, s * 0.12, s * 0.12);

    // Fewer, larger LEDs where the icon is small, so that the stroke still reads.
    const bool small = size < 32;
    const int n = small ? 4 : 6;
    const qreal pitch = board.width() * 0.86 / n;
    const QPointF origin(board.left() + board.width() * 0.07, board.top() + board.height() * 0.07);
    // The stroke runs from the lower left to the upper right, one colour per column.
    constexpr std::array<int, 6> strokeRow = {4, 5, 4, 3, 2, 1};
    constexpr std::array<int, 4> smallRow = {3, 3, 2, 1};
    const std::array<QColor, 6> strokeColor = {QColor(0xFF, 0x33, 0x33), QColor(0xFF, 0x99, 0x00),
                                               QColor(0xFF, 0xFF, 0x00), QColor(0x33, 0xCC, 0x33),
                                               QColor(0x00, 0xFF, 0xFF), QColor(0x33, 0x66, 0xFF)};
    const qreal gap = std::max<qreal>(1.0, pitch * 0.14);
    for (int x = 0; x < n; ++x) {
        const auto column = static_cast<std::size_t>(x);
        const int row = small ? smallRow[column] : strokeRow[column];
        const QColor colour = strokeColor[small ? column + 2 * (x > 0) : column];
        for (int y = 0; y < n; ++y) {
            const QRectF led(origin.x() + x * pitch + gap / 2, origin.y() + y * pitch + gap / 2,
                             pitch - gap, pitch - gap);
            p.setBrush(row == y ? colour : QColor(0x55, 0x55, 0x60));
            p.drawRect(led);
        }
    }

    // The brush, its tip on the end of the stroke; left out where it would be a smudge.
    if (!small) {
        p.save();
        p.translate(s * 0.70, s * 0.34);
        p.rotate(45);
        const qreal w = s * 0.11;
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), std::max<qreal>(1.0, s / 64)));
        p.setBrush(QColor(0xD8, 0xA0, 0x50));
        p.drawRoundedRect(QRectF(-w / 2, -s * 0.36, w, s * 0.28), w / 3, w / 3);
        p.setBrush(QColor(0xC0, 0xC0, 0xC8));
        p.drawRect(QRectF(-w / 2, -s * 0.08, w, s * 0.08));
        QPainterPath tip;
        tip.moveTo(-w / 2, 0);
        tip.lineTo(w / 2, 0);
        tip.quadTo(w / 2, s * 0.10, 0, s * 0.14);
        tip.quadTo(-w / 2, s * 0.10, -w / 2, 0);
        p.setBrush(QColor(0x33, 0x66, 0xFF));
        p.drawPath(tip);
        p.restore();
    }
}

} // namespace dotpaint
