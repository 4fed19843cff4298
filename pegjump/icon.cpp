#include "icon.h"

#include "board.h"

#include "platform/icon_image.h"

#include <QPainter>
#include <QPainterPath>

namespace pegjump {

static bool isCorner(int x, int y) {
    auto edge = [](int v) { return v < 2 || v > 4; };
    return edge(x) && edge(y);
}

QImage drawIcon(int size) {
    return platform::iconImage(&paintIcon, size);
}

void paintIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cell = size / qreal(boardSize);

    // A grey cross behind the holes, so the white pegs stand out on any desktop.
    const qreal radius = cell * 0.4;
    QPainterPath upright;
    upright.addRoundedRect(QRectF(2 * cell, 0, 3 * cell, size), radius, radius);
    QPainterPath across;
    across.addRoundedRect(QRectF(0, 2 * cell, size, 3 * cell), radius, radius);
    p.fillPath(upright.united(across), QColor(0x8C, 0x8C, 0x8C));

    // Black rims as on the board where a cell is large enough to show them; small
    // icons show plain discs, which read better than a blur of rims.
    const bool rims = cell >= 7;
    const qreal rim = rims ? cell / 10 : 0;
    for (int x = 0; x < boardSize; ++x) {
        for (int y = 0; y < boardSize; ++y) {
            if (isCorner(x, y)) {
                continue;
            }
            const bool hole = x == centre && y == centre;
            p.setPen(rims ? QPen(Qt::black, rim) : QPen(Qt::NoPen));
            p.setBrush(hole ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white));
            const qreal inset = cell * 0.1 + rim / 2;
            p.drawEllipse(
                QRectF(x * cell, y * cell, cell, cell).adjusted(inset, inset, -inset, -inset));
        }
    }
}

QPixmap drawPegPointer() {
    constexpr int size = 32;
    constexpr qreal rim = 3;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, rim));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0, 0, size, size).adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace pegjump
