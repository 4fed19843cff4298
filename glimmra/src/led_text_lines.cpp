#include "led_text_lines.h"

#include <Glimmra/codepage.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace glimmra {

void LedTextLines::ensureOwners(int columns, int rows) {
    if (columns != columns_ || rows != rows_ || owners_.empty()) {
        rebuildOwners(columns, rows);
    }
}

void LedTextLines::rebuildOwners(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    owners_.assign(static_cast<std::size_t>(columns) * rows, -1);
    for (std::size_t id = 0; id < chars_.size(); ++id) {
        if (chars_[id].alive) {
            own(static_cast<int>(id), chars_[id], true);
        }
    }
}

// Marks the cell's LEDs on the grid as the character's (take) or as nobody's.
void LedTextLines::own(int id, const Char& c, bool take) {
    const int x0 = std::max(0, c.x);
    const int y0 = std::max(0, c.y);
    const int x1 = std::min(columns_, c.x + c.width);
    const int y1 = std::min(rows_, c.y + c.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int& owner = owners_[static_cast<std::size_t>(y) * columns_ + x];
            if (take) {
                owner = id;
            } else if (owner == id) {
                owner = -1;
            }
        }
    }
}

void LedTextLines::drop(int id) {
    Char& c = chars_[static_cast<std::size_t>(id)];
    if (!c.alive) {
        return;
    }
    own(id, c, false);
    c.alive = false;
    free_.push_back(id);
    ++revision_;
}

void LedTextLines::printed(int x, int y, int width, int height, unsigned char code, int columns,
                           int rows) {
    const Char c{x, y, width, height, code, true};
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    // Far off the grid the cell's end is past the int range.
    const int x1 = static_cast<int>(std::min<std::int64_t>(columns, std::int64_t{x} + width));
    const int y1 = static_cast<int>(std::min<std::int64_t>(rows, std::int64_t{y} + height));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    ensureOwners(columns, rows);
    // The same character printed again in its own cell changes nothing.
    const int here = owners_[static_cast<std::size_t>(y0) * columns_ + x0];
    if (here >= 0) {
        const Char& old = chars_[static_cast<std::size_t>(here)];
        if (old.x == x && old.y == y && old.width == width && old.height == height &&
            old.code == code) {
            return;
        }
    }
    int id;
    if (free_.empty()) {
        id = static_cast<int>(chars_.size());
        chars_.push_back(c);
    } else {
        id = free_.back();
        free_.pop_back();
        chars_[static_cast<std::size_t>(id)] = c;
    }
    // One pass: the characters it covers go (leaving the LEDs already taken alone, as
    // they no longer carry their id), and each LED becomes the new one's.
    for (int row = y0; row < y1; ++row) {
        int* owner = &owners_[static_cast<std::size_t>(row) * columns_ + x0];
        for (int column = x0; column < x1; ++column, ++owner) {
            if (*owner >= 0 && *owner != id) {
                drop(*owner);
            }
            *owner = id;
        }
    }
    ++revision_;
}

void LedTextLines::ledChanged(int x, int y) {
    if (owners_.empty() || x < 0 || y < 0 || x >= columns_ || y >= rows_) {
        return;
    }
    const int owner = owners_[static_cast<std::size_t>(y) * columns_ + x];
    if (owner >= 0) {
        drop(owner);
    }
}

void LedTextLines::clear() {
    if (chars_.empty()) {
        return;
    }
    const bool any = alive() > 0;
    chars_.clear();
    free_.clear();
    owners_.clear();
    if (any) {
        ++revision_;
    }
}

void LedTextLines::shifted(int dx, int dy, int columns, int rows) {
    if (alive() == 0) {
        return;
    }
    const auto whole = [columns, rows](const Char& c) {
        return c.x >= 0 && c.y >= 0 && c.x + c.width <= columns && c.y + c.height <= rows;
    };
    for (std::size_t id = 0; id < chars_.size(); ++id) {
        Char& c = chars_[id];
        if (!c.alive) {
            continue;
        }
        const bool before = whole(c);
        c.x += dx;
        c.y += dy;
        if (!before || !whole(c)) {
            c.alive = false;
            free_.push_back(static_cast<int>(id));
        }
    }
    ++revision_;
    rebuildOwners(columns, rows);
}

void LedTextLines::movedLeft(int from, int to, int top, int bottom, int columns, int rows) {
    ensureOwners(columns, rows);
    const auto row = [this](int y) { return &owners_[static_cast<std::size_t>(y) * columns_]; };
    if (from >= 1) {
        // Left of the text: whatever character held the column it now covers goes.
        for (int y = top; y < bottom; ++y) {
            if (const int owner = row(y)[from - 1]; owner >= 0) {
                drop(owner);
            }
        }
    }
    if (from > to) {
        return;
    }
    // The text's characters, each once: a cell covers every row of the line.
    const int* line = row(top);
    for (int x = from; x <= to; ++x) {
        const int id = line[x];
        if (id < 0 || (x > from && line[x - 1] == id)) {
            continue;
        }
        Char& c = chars_[static_cast<std::size_t>(id)];
        --c.x;
        if (c.x + c.width <= 0) {
            c.alive = false;
            free_.push_back(id);
        }
    }
    // Each LED is now the character's that covers it: its right neighbour's, and the
    // column `to` only while the character there still reaches it.
    for (int y = top; y < bottom; ++y) {
        int* owner = row(y);
        const int last = owner[to];
        std::memmove(owner + std::max(0, from - 1), owner + std::max(1, from),
                     static_cast<std::size_t>(to - std::max(1, from) + 1) * sizeof(int));
        const bool reaches = last >= 0 && chars_[static_cast<std::size_t>(last)].alive &&
                             chars_[static_cast<std::size_t>(last)].x +
                                     chars_[static_cast<std::size_t>(last)].width - 1 >=
                                 to;
        owner[to] = reaches ? last : -1;
    }
    ++revision_;
}

void LedTextLines::resized(int columns, int rows) {
    if (chars_.empty()) {
        return;
    }
    for (std::size_t id = 0; id < chars_.size(); ++id) {
        Char& c = chars_[id];
        if (c.alive &&
            (c.x >= columns || c.y >= rows || c.x + c.width <= 0 || c.y + c.height <= 0)) {
            c.alive = false;
            free_.push_back(static_cast<int>(id));
            ++revision_;
        }
    }
    rebuildOwners(columns, rows);
}

QStringList LedTextLines::lines() const {
    QStringList result;
    for (const Line& line : layout()) {
        result.append(line.text);
    }
    return result;
}

std::vector<LedTextLines::Line> LedTextLines::layout() const {
    // Ordered by top row, then by left column.
    std::map<int, std::map<int, const Char*>> byRow;
    for (const Char& c : chars_) {
        if (c.alive) {
            byRow[c.y][c.x] = &c;
        }
    }
    std::vector<Line> result;
    for (const auto& [top, row] : byRow) {
        QByteArray codes;
        std::vector<QRect> cells;
        const Char* previous = nullptr;
        for (const auto& [left, c] : row) {
            if (previous && c->x >= previous->x + 2 * previous->width) {
                // The blank stands for the gap between the two cells.
                codes.append(' ');
                cells.emplace_back(previous->x + previous->width, top,
                                   c->x - previous->x - previous->width, previous->height);
            }
            codes.append(static_cast<char>(c->code));
            cells.emplace_back(c->x, c->y, c->width, c->height);
            previous = c;
        }
        Line line{glimmra::fromCp1252(codes), {}};
        // Control codes print as blank cells.
        for (QChar& ch : line.text) {
            if (ch.category() == QChar::Other_Control) {
                ch = QLatin1Char(' ');
            }
        }
        while (!line.text.isEmpty() && line.text.back().isSpace()) {
            line.text.chop(1);
        }
        if (!line.text.isEmpty()) {
            // One code page byte is one character, so the cells stay in step.
            cells.resize(static_cast<std::size_t>(line.text.size()));
            line.cells = std::move(cells);
            result.push_back(std::move(line));
        }
    }
    return result;
}

} // namespace glimmra
