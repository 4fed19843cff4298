#include "led_matrix.h"

#include <array>

#include <Glimmra/codepage.h>

#include <algorithm>

namespace glimmra {

LedMatrix::LedMatrix() : charset_(Charset::builtin()) {
    leds_.resize(static_cast<std::size_t>(columns_) * rows_);
}

void LedMatrix::allChanged() {
    if (observer_) {
        observer_->allChanged();
    }
}

void LedMatrix::resize(int columns, int rows) {
    columns = std::clamp(columns, 1, maxSide);
    rows = std::clamp(rows, 1, maxSide);
    if (columns == columns_ && rows == rows_) {
        return;
    }
    std::vector<Led> grown(static_cast<std::size_t>(columns) * rows);
    for (int y = 0; y < std::min(rows, rows_); ++y) {
        for (int x = 0; x < std::min(columns, columns_); ++x) {
            grown[static_cast<std::size_t>(y) * columns + x] = ledAt(x, y);
        }
    }
    leds_ = std::move(grown);
    columns_ = columns;
    rows_ = rows;
    text_.resized(columns, rows);
    allChanged();
}

void LedMatrix::setLit(int x, int y, bool lit) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = ledAt(x, y);
    if (led.lit != lit) {
        led.lit = lit;
        changed(x, y);
    }
}

void LedMatrix::setAllLit(bool lit) {
    for (Led& led : leds_) {
        led.lit = lit;
    }
    text_.clear();
    allChanged();
}

void LedMatrix::setOwnBack(int x, int y, Color c) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = ledAt(x, y);
    if (!led.ownBack || led.back != c) {
        led.ownBack = true;
        led.back = c;
        changed(x, y);
    }
}

void LedMatrix::setOwnBorder(int x, int y, Color c) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = ledAt(x, y);
    if (!led.ownBorder || led.border != c) {
        led.ownBorder = true;
        led.border = c;
        changed(x, y);
    }
}

void LedMatrix::setVisible(int x, int y, bool visible) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = ledAt(x, y);
    if (led.visible != visible) {
        led.visible = visible;
        changed(x, y);
    }
}

void LedMatrix::clear() {
    for (Led& led : leds_) {
        led.lit = false;
        led.ownBack = false;
        led.ownBorder = false;
        led.back = 0;
        led.border = 0;
    }
    text_.clear();
    allChanged();
}

void LedMatrix::shift(int dx, int dy, bool wrap) {
    std::vector<Led> moved(leds_.size());
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            int sx = x - dx;
            int sy = y - dy;
            Led& target = moved[index(x, y)];
            if (wrap) {
                sx = (sx + columns_) % columns_;
                sy = (sy + rows_) % rows_;
            }
            if (onGrid(sx, sy)) {
                target = at(sx, sy);
            }
            target.visible = at(x, y).visible;
        }
    }
    leds_ = std::move(moved);
    text_.shifted(dx, dy, columns_, rows_);
    allChanged();
}

void LedMatrix::printChar(int x, int y, int code) {
    if (code < 0 || code >= glyphCount) {
        return;
    }
    const Glyph& glyph = charset_.glyph(code);
    // Double width and height make every glyph LED a 2 x 2 block.
    const int sx = doubleWidth_ ? 2 : 1;
    const int sy = doubleHeight_ ? 2 : 1;
    const std::int64_t left = x;
    const std::int64_t top = y;
    // Only the part of the cell on the grid is visited.
    const int x0 = static_cast<int>(std::max<std::int64_t>(0, left));
    const int x1 = static_cast<int>(std::min<std::int64_t>(columns_, left + glyphWidth * sx));
    const int y0 = static_cast<int>(std::max<std::int64_t>(0, top));
    const int y1 = static_cast<int>(std::min<std::int64_t>(rows_, top + glyphHeight * sy));
    if (x0 < x1 && y0 < y1) {
        // The cell's columns on the grid, each as its byte of the glyph: no division per
        // LED, as the ticker prints a whole line a hundred times a second.
        const unsigned invert = inverted_ ? 0xFFu : 0u;
        const int shiftX = sx - 1;
        const int shiftY = sy - 1;
        const int firstColumn = static_cast<int>(x0 - left);
        const int firstRow = static_cast<int>(y0 - top);
        std::array<unsigned, glyphWidth * 2> columns{};
        for (int cx = x0; cx < x1; ++cx) {
            columns[static_cast<std::size_t>(cx - x0)] =
                glyph[static_cast<std::size_t>((firstColumn + cx - x0) >> shiftX)] ^ invert;
        }
        // A row's changes are gathered in a mask rather than branched on LED by LED: a
        // scrolling text changes a third of its LEDs in no foreseeable order. The text
        // bookkeeping is told by printed() below, which drops what the cell covers.
        for (int cy = y0; cy < y1; ++cy) {
            const int bit = (firstRow + cy - y0) >> shiftY;
            Led* line = &leds_[index(0, cy)];
            std::uint32_t changedMask = 0;
            for (int cx = x0; cx < x1; ++cx) {
                const bool lit = ((columns[static_cast<std::size_t>(cx - x0)] >> bit) & 1u) != 0;
                Led& led = line[cx];
                changedMask |= static_cast<std::uint32_t>(led.lit != lit) << (cx - x0);
                led.lit = lit;
            }
            if (changedMask != 0 && observer_) {
                observer_->rowChanged(cy, x0, changedMask);
            }
        }
    }
    text_.printed(x, y, glyphWidth * sx, glyphHeight * sy, static_cast<unsigned char>(code),
                  columns_, rows_);
}

const QByteArray& LedMatrix::codesOf(const QString& text) {
    // The same string again (shared, so unchanged) or an equal one: its codes as before.
    const bool same = text.size() == lastText_.size() &&
                      (text.constData() == lastText_.constData() || text == lastText_);
    if (!same) {
        lastCodes_ = glimmra::toCp1252(text);
    }
    lastText_ = text;
    return lastCodes_;
}

void LedMatrix::printText(int x, int y, const QString& text) {
    // One cell per character, as the programs count a text's width. Only cells that
    // touch the grid cost work: the leading cells left of it and the lines above it
    // are skipped by arithmetic.
    const QByteArray& codes = codesOf(text);
    const std::int64_t n = codes.size();
    const std::int64_t cw = glyphWidth * (doubleWidth_ ? 2 : 1);
    const std::int64_t ch = glyphHeight * (doubleHeight_ ? 2 : 1);
    const std::int64_t lastColumn = columns_ - 1;
    const std::int64_t cellsPerLine = lastColumn / cw + 1;
    std::int64_t i = 0;
    std::int64_t pos = x;
    std::int64_t top = y;
    if (pos < 0) {
        const std::int64_t left = std::min(floorDiv(-pos, cw), n);
        i += left;
        pos += left * cw;
    }
    while (i < n) {
        if (pos > lastColumn) {
            pos = 0;
            top += ch;
        }
        if (top >= rows_) {
            break;
        }
        if (top + ch <= 0) {
            i += (lastColumn - pos) / cw + 1;
            pos = lastColumn + 1;
            if (i >= n) {
                break;
            }
            const std::int64_t linesAbove = std::max<std::int64_t>(0, floorDiv(-top, ch) - 1);
            const std::int64_t skip = std::min(linesAbove, (n - i) / cellsPerLine);
            i += skip * cellsPerLine;
            top += skip * ch;
            continue;
        }
        const auto code = static_cast<unsigned char>(codes.at(static_cast<qsizetype>(i)));
        printChar(static_cast<int>(pos), static_cast<int>(top), code);
        ++i;
        pos += cw;
    }
}

} // namespace glimmra
