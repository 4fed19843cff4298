#include "placement.h"

#include <QStringList>
#include <algorithm>

namespace charsettool {

Placement placeGlyph(const MonoBitmap& bitmap, int baselineRow) {
    Placement result;
    // The bitmap's top row lies `top` rows above the baseline, whose row above is baselineRow.
    const int firstRow = baselineRow + 1 - bitmap.top;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (!bitmap.pixel(x, y)) {
                continue;
            }
            const int column = bitmap.left + x;
            const int row = firstRow + y;
            Overflow& o = result.overflow;
            o.left = std::max(o.left, -column);
            o.right = std::max(o.right, column - (cellColumns - 1));
            o.top = std::max(o.top, -row);
            o.bottom = std::max(o.bottom, row - (cellRows - 1));
            if (column >= 0 && column < cellColumns && row >= 0 && row < cellRows) {
                result.glyph[static_cast<std::size_t>(column)] |=
                    static_cast<std::uint8_t>(1u << row);
            }
        }
    }
    return result;
}

QString describeOverflow(const Overflow& o) {
    QStringList parts;
    const auto rows = [](int n) {
        return n == 1 ? QStringLiteral("1 Reihe") : QStringLiteral("%1 Reihen").arg(n);
    };
    const auto columns = [](int n) {
        return n == 1 ? QStringLiteral("1 Spalte") : QStringLiteral("%1 Spalten").arg(n);
    };
    if (o.top > 0) {
        parts << rows(o.top) + QStringLiteral(" oben");
    }
    if (o.bottom > 0) {
        parts << rows(o.bottom) + QStringLiteral(" unten");
    }
    if (o.left > 0) {
        parts << columns(o.left) + QStringLiteral(" links");
    }
    if (o.right > 0) {
        parts << columns(o.right) + QStringLiteral(" rechts");
    }
    if (parts.isEmpty()) {
        return {};
    }
    QString joined = parts.takeLast();
    if (!parts.isEmpty()) {
        joined = parts.join(QStringLiteral(", ")) + QStringLiteral(" und ") + joined;
    }
    return joined;
}

} // namespace charsettool
