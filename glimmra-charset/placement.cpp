#include "placement.h"

#include <QStringList>
#include <algorithm>

namespace charsettool {

bool MonoBitmap::rowLit(int y) const {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    return std::any_of(row, row + width, [](std::uint8_t p) { return p != 0; });
}

bool MonoBitmap::sameRows(int y1, int y2) const {
    const auto row1 = pixels.begin() + static_cast<std::ptrdiff_t>(y1) * width;
    const auto row2 = pixels.begin() + static_cast<std::ptrdiff_t>(y2) * width;
    return std::equal(row1, row1 + width, row2);
}

int squeezeToFit(MonoBitmap& b, int baselineRow) {
    int firstLit = 0;
    while (firstLit < b.height && !b.rowLit(firstLit)) {
        ++firstLit;
    }
    // The cell row of bitmap row y is baselineRow + 1 - top + y.
    const int overflow = b.top - baselineRow - 1 - firstLit;
    if (firstLit >= b.height || overflow <= 0) {
        return 0;
    }
    int lastLit = b.height - 1;
    while (!b.rowLit(lastLit)) {
        --lastLit;
    }
    // Rows go from the top down to the baseline (bitmap row top - 1) or the last lit row.
    const int last = std::min(lastLit, b.top - 1);
    // Only a part set apart by a blank row is worth keeping; anything else is cut as it is.
    bool apart = false;
    for (int y = firstLit + 1; y <= last && !apart; ++y) {
        apart = !b.rowLit(y);
    }
    if (!apart) {
        return 0;
    }

    // The candidate rows as runs of equal rows, top down. Rows of a run are alike, so
    // which of them goes makes no difference; the picture is rebuilt once at the end, as
    // a tall glyph taken apart row by row costs its height squared.
    struct Run {
        int row;
        int length;
        bool lit;
    };
    std::vector<Run> runs;
    for (int y = firstLit; y <= last;) {
        int end = y + 1;
        while (end <= last && b.sameRows(y, end)) {
            ++end;
        }
        runs.push_back({y, end - y, b.rowLit(y)});
        y = end;
    }
    int budget = overflow;
    // First a row of the longest run, the highest of the longest, again and again: all
    // runs come down to one level, and what is left takes one more from the highest there.
    const auto needFor = [&](int level) {
        qint64 need = 0;
        for (const Run& r : runs) {
            need += std::max(0, r.length - level);
        }
        return need;
    };
    int longest = 1;
    for (const Run& r : runs) {
        longest = std::max(longest, r.length);
    }
    if (longest >= 2) {
        int low = 1;
        int high = longest;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (needFor(mid) <= budget) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        const int level = low;
        for (Run& r : runs) {
            if (r.length > level) {
                budget -= r.length - level;
                r.length = level;
            }
        }
        if (level > 1) {
            for (Run& r : runs) {
                if (budget == 0) {
                    break;
                }
                if (r.length == level) {
                    --r.length;
                    --budget;
                }
            }
        }
    }
    // Then the blank rows, the lowest first; where one joins two equal rows, one of them
    // goes next, as the longest run.
    std::vector<int> above(runs.size());
    std::vector<int> below(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        above[i] = static_cast<int>(i) - 1;
        below[i] = i + 1 < runs.size() ? static_cast<int>(i) + 1 : -1;
    }
    const auto drop = [&](int i) {
        runs[static_cast<std::size_t>(i)].length = 0;
        const int a = above[static_cast<std::size_t>(i)];
        const int c = below[static_cast<std::size_t>(i)];
        if (a >= 0) {
            below[static_cast<std::size_t>(a)] = c;
        }
        if (c >= 0) {
            above[static_cast<std::size_t>(c)] = a;
        }
    };
    for (int i = static_cast<int>(runs.size()) - 1; i > 0 && budget > 0; --i) {
        if (runs[static_cast<std::size_t>(i)].lit) {
            continue;
        }
        const int a = above[static_cast<std::size_t>(i)];
        const int c = below[static_cast<std::size_t>(i)];
        drop(i);
        --budget;
        if (budget > 0 && a >= 0 && c >= 0 &&
            b.sameRows(runs[static_cast<std::size_t>(a)].row,
                       runs[static_cast<std::size_t>(c)].row)) {
            drop(a);
            --budget;
        }
    }

    const int removed = overflow - budget;
    if (removed == 0) {
        return 0;
    }
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(b.width) *
                   static_cast<std::size_t>(b.height - removed));
    const auto copyRows = [&](int row, int count) {
        const auto from = b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.width;
        for (int i = 0; i < count; ++i) {
            pixels.insert(pixels.end(), from, from + b.width);
        }
    };
    const auto copyRange = [&](int from, int to) {
        pixels.insert(pixels.end(), b.pixels.begin() + static_cast<std::ptrdiff_t>(from) * b.width,
                      b.pixels.begin() + static_cast<std::ptrdiff_t>(to) * b.width);
    };
    copyRange(0, firstLit);
    for (const Run& r : runs) {
        copyRows(r.row, r.length);
    }
    copyRange(last + 1, b.height);
    b.pixels = std::move(pixels);
    b.height -= removed;
    // The rows below stay where they were; those above move down.
    b.top -= removed;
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
