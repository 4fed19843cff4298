#include "led_matrix.h"

#include <array>

#include <Glimmra/codepage.h>

#include <algorithm>

namespace glimmra {

LedMatrix::LedMatrix() : charset_(Charset::builtin()) {
    leds_.resize(static_cast<std::size_t>(columns_) * rows_);
    lit_.assign(static_cast<std::size_t>(rows_) * wordsPerRow_, 0);
}

void LedMatrix::allChanged() {
    forgetPrint();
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
    const int words = (columns + 63) / 64;
    std::vector<Led> grown(static_cast<std::size_t>(columns) * rows);
    std::vector<std::uint64_t> grownLit(static_cast<std::size_t>(rows) * words, 0);
    for (int y = 0; y < std::min(rows, rows_); ++y) {
        for (int x = 0; x < std::min(columns, columns_); ++x) {
            grown[static_cast<std::size_t>(y) * columns + x] = ledAt(x, y);
            if (lit(x, y)) {
                grownLit[static_cast<std::size_t>(y) * words + (x >> 6)] |= std::uint64_t{1}
                                                                            << (x & 63);
            }
        }
    }
    leds_ = std::move(grown);
    lit_ = std::move(grownLit);
    wordsPerRow_ = words;
    columns_ = columns;
    rows_ = rows;
    text_.resized(columns, rows);
    allChanged();
}

void LedMatrix::setLit(int x, int y, bool lit) {
    if (!onGrid(x, y)) {
        return;
    }
    if (putLit(x, y, lit)) {
        changed(x, y);
    }
}

void LedMatrix::setAllLit(bool lit) {
    // The bits past the last column stay clear, so that no shift carries them in.
    for (int y = 0; y < rows_; ++y) {
        for (int w = 0; w < wordsPerRow_; ++w) {
            const int left = columns_ - 64 * w;
            const std::uint64_t all =
                left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
            lit_[static_cast<std::size_t>(y) * wordsPerRow_ + w] = lit ? all : 0;
        }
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
        led.ownBack = false;
        led.ownBorder = false;
        led.back = 0;
        led.border = 0;
    }
    std::fill(lit_.begin(), lit_.end(), 0);
    text_.clear();
    allChanged();
}

void LedMatrix::shift(int dx, int dy, bool wrap) {
    std::vector<Led> moved(leds_.size());
    std::vector<std::uint64_t> movedLit(lit_.size(), 0);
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
                target = leds_[index(sx, sy)];
                if (lit(sx, sy)) {
                    movedLit[bitWord(x, y)] |= std::uint64_t{1} << (x & 63);
                }
            }
            target.visible = leds_[index(x, y)].visible;
        }
    }
    leds_ = std::move(moved);
    lit_ = std::move(movedLit);
    text_.shifted(dx, dy, columns_, rows_);
    allChanged();
}

void LedMatrix::printCell(int x, int y, int code) {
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
            std::uint32_t changedMask = 0;
            for (int cx = x0; cx < x1; ++cx) {
                const bool lit = ((columns[static_cast<std::size_t>(cx - x0)] >> bit) & 1u) != 0;
                changedMask |= static_cast<std::uint32_t>(putLit(cx, cy, lit)) << (cx - x0);
            }
            if (changedMask != 0 && observer_) {
                observer_->rowChanged(cy, x0, changedMask);
            }
        }
    }
    text_.printed(x, y, glyphWidth * sx, glyphHeight * sy, static_cast<unsigned char>(code),
                  columns_, rows_);
}

const QByteArray& LedMatrix::codesOf(const QString& text, bool& same) {
    // The same string again (shared, so unchanged) or an equal one: its codes as before.
    same = text.size() == lastText_.size() &&
           (text.constData() == lastText_.constData() || text == lastText_);
    if (!same) {
        lastCodes_ = glimmra::toCp1252(text);
    }
    lastText_ = text;
    return lastCodes_;
}

void LedMatrix::printText(int x, int y, const QString& text) {
    bool same = false;
    const QByteArray& codes = codesOf(text, same);
    const LastPrint now{true, x, y, doubleWidth_, doubleHeight_, inverted_};
    const LastPrint& last = lastPrint_;
    const bool stepLeft = same && last.valid && std::int64_t{last.x} - 1 == x && last.y == y &&
                          last.doubleWidth == now.doubleWidth &&
                          last.doubleHeight == now.doubleHeight && last.inverted == now.inverted;
    if (!stepLeft || !scrollPrint(x, y, codes)) {
        printAll(x, y, codes);
    }
    lastPrint_ = now;
}

bool LedMatrix::scrollPrint(int x, int y, const QByteArray& codes) {
    // Every LED the text covers is set, so one column further left each of them shows
    // what its right neighbour showed, and only the text's column at the right edge is
    // new. That holds while the text's line lies on the grid and wraps nothing onto it.
    const std::int64_t n = codes.size();
    const int sx = doubleWidth_ ? 2 : 1;
    const int sy = doubleHeight_ ? 2 : 1;
    const int cw = glyphWidth * sx;
    const int ch = glyphHeight * sy;
    const std::int64_t lastColumn = columns_ - 1;
    if (n == 0 || y >= rows_ || std::int64_t{y} + ch <= 0) {
        return false;
    }
    if (std::int64_t{y} + ch < rows_ && std::int64_t{x} + 1 + (n - 1) * cw > lastColumn) {
        return false; // a cell went on at column 0 one line lower
    }
    const std::int64_t end = std::int64_t{x} + n * cw - 1;
    const int a = std::max(0, x);
    const int b = static_cast<int>(std::min(lastColumn, end));
    if (a > b) {
        return false; // nothing on the grid: the plain print has nothing to do
    }
    const int y0 = std::max(0, y);
    const int y1 = static_cast<int>(std::min<std::int64_t>(rows_, std::int64_t{y} + ch));
    const bool enters = b == lastColumn;

    // The characters move along; the one coming in at the right edge is printed.
    text_.movedLeft(std::max(0, x + 1), static_cast<int>(std::min(lastColumn, end + 1)), y0, y1,
                    columns_, rows_);
    const std::int64_t column = lastColumn - x; // the text's column at the right edge
    const std::int64_t cell = column / cw;
    const auto code =
        enters ? static_cast<unsigned char>(codes.at(static_cast<qsizetype>(cell))) : 0;
    if (enters && column % cw == 0) {
        text_.printed(static_cast<int>(lastColumn), y, cw, ch, code, columns_, rows_);
    }

    // The lit bits of columns a to e take those of their right neighbours.
    const int e = std::min(b, columns_ - 2);
    const unsigned entering =
        enters ? (charset_.glyph(code)[static_cast<std::size_t>((column % cw) >> (sx - 1))] ^
                  (inverted_ ? 0xFFu : 0u))
               : 0u;
    changedBits_.assign(static_cast<std::size_t>(y1 - y0) * wordsPerRow_, 0);
    bool any = false;
    for (int row = y0; row < y1; ++row) {
        std::uint64_t* line = &lit_[static_cast<std::size_t>(row) * wordsPerRow_];
        std::uint64_t* changed = &changedBits_[static_cast<std::size_t>(row - y0) * wordsPerRow_];
        if (a <= e) {
            for (int w = a >> 6; w <= (e >> 6); ++w) {
                const std::uint64_t next = w + 1 < wordsPerRow_ ? line[w + 1] : 0;
                const std::uint64_t moved = (line[w] >> 1) | (next << 63);
                const int from = std::max(a - 64 * w, 0);
                const int to = std::min(e - 64 * w, 63);
                const std::uint64_t mask =
                    (to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1) &
                    ~((std::uint64_t{1} << from) - 1);
                changed[w] = (line[w] ^ moved) & mask;
                line[w] = (line[w] & ~mask) | (moved & mask);
                any = any || changed[w] != 0;
            }
        }
        if (enters) {
            const bool on = ((entering >> ((row - y) >> (sy - 1))) & 1u) != 0;
            const int last = columns_ - 1;
            if (putLit(last, row, on)) {
                changed[last >> 6] |= std::uint64_t{1} << (last & 63);
                any = true;
            }
        }
    }
    if (any && observer_) {
        observer_->bitsChanged(y0, y1, changedBits_.data(), wordsPerRow_);
    }
    return true;
}

void LedMatrix::printAll(int x, int y, const QByteArray& codes) {
    // One cell per character, as the programs count a text's width. Only cells that
    // touch the grid cost work: the leading cells left of it and the lines above it
    // are skipped by arithmetic.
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
        printCell(static_cast<int>(pos), static_cast<int>(top), code);
        ++i;
        pos += cw;
    }
}

} // namespace glimmra
