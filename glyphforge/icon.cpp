#include "icon.h"

#include "platform/icon_image.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace glyphforge {

QImage drawIcon(int size) {
    return platform::iconImage(&paintIcon, size);
}

void paintIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    // The panel: a dark cell like the editing grid's background.
    const QRectF panel(s * 0.10, s * 0.02, s * 0.72, s * 0.92);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawRoundedRect(panel, s * 0.08, s * 0.08);

    // The letter A, one byte per column, bit n row n.
    constexpr std::array<int, 6> glyph{0x7E, 0x09, 0x09, 0x09, 0x7E, 0x00};
    const double cellW = panel.width() / 6.0;
    const double cellH = panel.height() / 8.0;
    const double pad = std::max(0.5, cellW * 0.12);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 8; ++y) {
            const bool lit = (glyph[static_cast<std::size_t>(x)] >> y) & 1;
            const QRectF led(panel.left() + x * cellW + pad, panel.top() + y * cellH + pad,
                             cellW - 2 * pad, cellH - 2 * pad);
            p.setBrush(lit ? QColor(0xFF, 0x20, 0x20) : QColor(0x50, 0x00, 0x00));
            p.setPen(size >= 32 ? QPen(lit ? QColor(0xFF, 0xC0, 0xC0) : QColor(0, 0, 0),
                                       std::max(1.0, s / 96.0))
                                : QPen(Qt::NoPen));
            p.drawEllipse(led);
        }
    }

    // A pen across the lower right corner, its tip on the free column.
    QPainterPath pen;
    pen.moveTo(s * 0.97, s * 0.52);
    pen.lineTo(s * 0.99, s * 0.60);
    pen.lineTo(s * 0.78, s * 0.92);
    pen.lineTo(s * 0.70, s * 0.97);
    pen.lineTo(s * 0.71, s * 0.88);
    pen.closeSubpath();
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), std::max(1.0, s / 64.0)));
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawPath(pen);
}

} // namespace glyphforge
