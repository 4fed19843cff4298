#include "icon.h"

#include "platform/icon_image.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tickertape {

namespace {

// Seven rows, nine columns: the end of an "A" leaving the strip and a "T" coming in.
constexpr const char* pattern[] = {
    "##..#####", //
    "..#...#..", //
    "..#...#..", //
    "###...#..", //
    "..#...#..", //
    "..#...#..", //
    "..#...#..", //
};
constexpr int patternRows = 7;
constexpr int patternColumns = 9;

} // namespace

QImage drawIcon(int size) {
    return platform::iconImage(&paintIcon, size);
}

void paintIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);

    // A dark panel a little wider than high, like the one-line display.
    const qreal margin = size / 16.0;
    const QRectF panel(margin, size * 0.2, size - 2 * margin, size * 0.6);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max<qreal>(1.0, size / 48.0)));
    p.setBrush(Qt::black);
    p.drawRoundedRect(panel, size / 16.0, size / 16.0);

    const QRectF grid = panel.adjusted(size / 20.0, size / 20.0, -size / 20.0, -size / 20.0);
    const qreal pitchX = grid.width() / patternColumns;
    const qreal pitchY = grid.height() / patternRows;
    const qreal pitch = std::min(pitchX, pitchY);
    p.setPen(Qt::NoPen);
    if (pitch < 4) {
        // Too small for round LEDs: whole pixels, so that the lit ones stay bright.
        p.setRenderHint(QPainter::Antialiasing, false);
        const int step = std::max(1, static_cast<int>(pitch));
        const int dot = step > 2 ? step - 1 : step;
        const int left = (size - step * patternColumns) / 2;
        const int top = (size - step * patternRows) / 2;
        for (int y = 0; y < patternRows; ++y) {
            for (int x = 0; x < patternColumns; ++x) {
                const bool lit = pattern[y][x] == '#';
                p.fillRect(left + x * step, top + y * step, dot, dot,
                           lit ? QColor(0xFF, 0x20, 0x10) : QColor(0x40, 0x00, 0x00));
            }
        }
        return;
    }
    const qreal d = pitch * 0.8;
    for (int y = 0; y < patternRows; ++y) {
        for (int x = 0; x < patternColumns; ++x) {
            const bool lit = pattern[y][x] == '#';
            const QPointF c(grid.left() + (x + 0.5) * pitchX, grid.top() + (y + 0.5) * pitchY);
            p.setBrush(lit ? QColor(0xFF, 0x20, 0x10) : QColor(0x40, 0x00, 0x00));
            p.drawEllipse(c, d / 2, d / 2);
        }
    }
}

} // namespace tickertape
