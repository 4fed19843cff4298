#include "placement.h"

#include <QStringList>
#include <algorithm>

namespace charsettool {

bool MonoBitmap::rowLit(int y) const {
    for (int x = 0; x < width; ++x) {
        if (pixel(x, y)) {
            return true;
        }
    }
    return false;
}

bool MonoBitmap::sameRows(int y1, int y2) const {
    for (int x = 0; x < width; ++x) {
        if (pixel(x, y1) != pixel(x, y2)) {
            return false;
        }
    }
    return true;
}

void MonoBitmap::removeRow(int y) {
    const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    pixels.erase(begin, begin + width);
    --height;
    // The rows below stay where they were; those above move one row down.
    --top;
}

int squeezeToFit(MonoBitmap& b, int baselineRow) {
    int firstLit = 0;
    while (firstLit < b.height && !b.rowLit(firstLit)) {
        ++firstLit;
    }
    // The cell row of bitmap row y is baselineRow + 1 - top + y.
    const auto overflow = [&] { return b.top - baselineRow - 1 - firstLit; };
    if (firstLit >= b.height || overflow() <= 0) {
        return 0;
    }
    int lastLit = b.height - 1;
    while (!b.rowLit(lastLit)) {
        --lastLit;
    }
    // Rows go from the top down to the baseline (bitmap row top - 1) or the last lit row.
    const auto lastCandidate = [&] { return std::min(lastLit, b.top - 1); };
    // Only a part set apart by a blank row is worth keeping; anything else is cut as it is.
    bool apart = false;
    for (int y = firstLit + 1; y <= lastCandidate() && !apart; ++y) {
        apart = !b.rowLit(y);
    }
    if (!apart) {
        return 0;
    }
    int removed = 0;
    while (overflow() > 0) {
        int best = -1;
        int bestLength = 1;
        for (int y = firstLit; y <= lastCandidate();) {
            int end = y + 1;
            while (end <= lastCandidate() && b.sameRows(y, end)) {
                ++end;
            }
            // The highest of the longest: a letter's legs and foot keep their length.
            if (end - y > bestLength) {
                bestLength = end - y;
                best = y;
            }
            y = end;
        }
        if (best < 0) {
            for (int y = lastCandidate(); y > firstLit && best < 0; --y) {
                best = b.rowLit(y) ? -1 : y;
            }
        }
        if (best < 0) {
            break;
        }
        b.removeRow(best);
        --lastLit;
        ++removed;
    }
    return removed;
}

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
