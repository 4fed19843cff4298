#include "led_text_lines.h"

#include "platform/codepage.h"

#include <algorithm>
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
    for (const auto& [id, c] : chars_) {
        own(id, c, true);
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
    const auto it = chars_.find(id);
    if (it == chars_.end()) {
        return;
    }
    own(id, it->second, false);
    chars_.erase(it);
    ++revision_;
}

void LedTextLines::printed(int x, int y, int width, int height, unsigned char code, int columns,
                           int rows) {
    ensureOwners(columns, rows);
    const Char c{x, y, width, height, code};
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(columns, x + width);
    const int y1 = std::min(rows, y + height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // The same character printed again in its own cell changes nothing.
    const int here = owners_[static_cast<std::size_t>(y0) * columns_ + x0];
    if (here >= 0) {
        const Char& old = chars_.at(here);
        if (old.x == x && old.y == y && old.width == width && old.height == height &&
            old.code == code) {
            return;
        }
    }
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            const int owner = owners_[static_cast<std::size_t>(row) * columns_ + column];
            if (owner >= 0) {
                drop(owner);
            }
        }
    }
    const int id = nextId_++;
    chars_.emplace(id, c);
    own(id, c, true);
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
    chars_.clear();
    owners_.clear();
    ++revision_;
}

void LedTextLines::shifted(int dx, int dy, int columns, int rows) {
    if (chars_.empty()) {
        return;
    }
    const auto whole = [columns, rows](const Char& c) {
        return c.x >= 0 && c.y >= 0 && c.x + c.width <= columns && c.y + c.height <= rows;
    };
    for (auto it = chars_.begin(); it != chars_.end();) {
        Char& c = it->second;
        const bool before = whole(c);
        c.x += dx;
        c.y += dy;
        if (before && whole(c)) {
            ++it;
        } else {
            it = chars_.erase(it);
        }
    }
    ++revision_;
    rebuildOwners(columns, rows);
}

void LedTextLines::resized(int columns, int rows) {
    if (chars_.empty()) {
        return;
    }
    const std::size_t before = chars_.size();
    std::erase_if(chars_, [columns, rows](const auto& entry) {
        const Char& c = entry.second;
        return c.x >= columns || c.y >= rows || c.x + c.width <= 0 || c.y + c.height <= 0;
    });
    if (chars_.size() != before) {
        ++revision_;
    }
    rebuildOwners(columns, rows);
}

QStringList LedTextLines::lines() const {
    // Ordered by top row, then by left column.
    std::map<int, std::map<int, const Char*>> byRow;
    for (const auto& [id, c] : chars_) {
        byRow[c.y][c.x] = &c;
    }
    QStringList result;
    for (const auto& [top, row] : byRow) {
        QByteArray codes;
        const Char* previous = nullptr;
        for (const auto& [left, c] : row) {
            if (previous && c->x >= previous->x + 2 * previous->width) {
                codes.append(' ');
            }
            codes.append(static_cast<char>(c->code));
            previous = c;
        }
        QString line = platform::fromCp1252(codes);
        // Control codes print as blank cells.
        for (QChar& ch : line) {
            if (ch.category() == QChar::Other_Control) {
                ch = QLatin1Char(' ');
            }
        }
        while (!line.isEmpty() && line.back().isSpace()) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            result.append(line);
        }
    }
    return result;
}

} // namespace glimmra
