#include "clock/ledicon.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

namespace clockicon {

namespace {

// Rows of three bits, the leftmost column in the highest bit; small enough that
// a time stays legible at 16 pixels.
std::array<int, 5> digitRows(QChar c) {
    switch (c.unicode()) {
    case '0':
        return {07, 05, 05, 05, 07};
    case '1':
        return {02, 06, 02, 02, 07};
    case '2':
        return {07, 01, 07, 04, 07};
    case '3':
        return {07, 01, 03, 01, 07};
    case '4':
        return {05, 05, 07, 01, 01};
    case '5':
        return {07, 04, 07, 01, 07};
    case '6':
        return {07, 04, 07, 05, 07};
    case '7':
        return {07, 01, 01, 01, 01};
    case '8':
        return {07, 05, 07, 05, 07};
    case '9':
        return {07, 05, 07, 01, 07};
    default:
        return {0, 0, 0, 0, 0};
    }
}

using Pattern = std::vector<std::vector<bool>>;

// One text line as LEDs: digits three wide, a colon one wide, one blank column between.
Pattern linePattern(const QString& text) {
    Pattern rows(5);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0) {
            for (auto& row : rows) {
                row.push_back(false);
            }
        }
        if (text[i] == u':') {
            for (int r = 0; r < 5; ++r) {
                rows[static_cast<std::size_t>(r)].push_back(r == 1 || r == 3);
            }
            continue;
        }
        const auto digit = digitRows(text[i]);
        for (int r = 0; r < 5; ++r) {
            for (int c = 2; c >= 0; --c) {
                rows[static_cast<std::size_t>(r)].push_back(
                    (digit[static_cast<std::size_t>(r)] >> c) & 1);
            }
        }
    }
    return rows;
}

} // namespace

void paintLedIcon(QPainter& p, int size, const QStringList& lines) {
    // The grid: every line with one blank LED row above and round about.
    Pattern grid;
    std::size_t width = 0;
    for (const QString& line : lines) {
        grid.emplace_back();
        for (auto& row : linePattern(line)) {
            width = std::max(width, row.size());
            grid.push_back(std::move(row));
        }
    }
    grid.emplace_back();
    width += 2;
    const int columns = static_cast<int>(width);
    const int rows = static_cast<int>(grid.size());

    const int border = std::max(1, size / 16);
    const int pitch =
        std::max(1, std::min((size - 2 * border - 2) / columns, (size - 2 * border - 2) / rows));
    const int gap = pitch >= 3 ? std::max(1, pitch / 5) : 0;
    const QSize gridSize(columns * pitch, rows * pitch);
    const QRect face(QPoint((size - gridSize.width()) / 2, (size - gridSize.height()) / 2),
                     gridSize);
    const QRect display = face.adjusted(-1, -1, 1, 1);
    const QRect caseRect = display.adjusted(-border, -border, border, border);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x28, 0x28, 0x28));
    p.drawRoundedRect(caseRect, border * 1.5, border * 1.5);
    p.fillRect(display, QColor(0x80, 0x80, 0x80));

    const bool round = pitch >= 5;
    for (int r = 0; r < rows; ++r) {
        const auto& row = grid[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            const std::size_t inner = static_cast<std::size_t>(c - 1);
            const bool lit = c >= 1 && inner < row.size() && row[inner];
            const QRect led(face.left() + c * pitch + gap / 2, face.top() + r * pitch + gap / 2,
                            pitch - gap, pitch - gap);
            const QColor fill = lit ? QColor(0x00, 0xFF, 0x00) : QColor(0x00, 0x58, 0x00);
            if (round) {
                p.setBrush(fill);
                p.setPen(lit ? QPen(QColor(0xFF, 0xFF, 0x00), std::max(1, pitch / 8))
                             : QPen(Qt::NoPen));
                p.drawEllipse(QRectF(led).adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                p.fillRect(led, fill);
            }
        }
    }
}

} // namespace clockicon
