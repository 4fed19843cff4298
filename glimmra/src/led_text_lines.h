#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace glimmra {

// What a widget printed as text, for assistive technology: each character in its cell,
// kept while every LED of the cell on the grid stays as the character left it. A line
// is the characters whose cells share a top row, read left to right.
class LedTextLines {
public:
    // A glyph of `code` was printed in the cell with top-left LED (x, y), at least one
    // LED of it on a grid of columns x rows. Characters it covers are dropped.
    void printed(int x, int y, int width, int height, unsigned char code, int columns, int rows);
    // The LED at (x, y) changed by something other than printing.
    void ledChanged(int x, int y);
    // Every LED may have changed.
    void clear();
    // The picture moved one LED that way; characters that stay whole on the grid move
    // along, the others are dropped.
    void shifted(int dx, int dy, int columns, int rows);
    // The text printed over columns from to to of rows top to bottom - 1 (its part on the
    // grid) moved one column left, as printing it there again would: its characters move
    // along and go once they leave the grid, a character it now covers at from - 1 goes,
    // and the column `to` is its own only where a character still covers it.
    void movedLeft(int from, int to, int top, int bottom, int columns, int rows);
    // The grid has another size; characters with no LED left on it are dropped.
    void resized(int columns, int rows);

    // The lines top to bottom, blanks at their end cut off, blank lines left out. Cells
    // apart by at least one cell read as one blank between them.
    QStringList lines() const;
    // A line and, for each of its characters, the LEDs of its cell (column, row, width,
    // height); a blank that stands for a gap covers the gap.
    struct Line {
        QString text;
        std::vector<QRect> cells;
    };
    std::vector<Line> layout() const;
    // Counts every change of what lines() answers, so a reader can tell it changed.
    std::uint64_t revision() const { return revision_; }

private:
    struct Char {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        unsigned char code = 0;
        bool alive = false;
    };

    void drop(int id);
    void ensureOwners(int columns, int rows);
    void rebuildOwners(int columns, int rows);
    void own(int id, const Char& c, bool take);
    int alive() const { return static_cast<int>(chars_.size() - free_.size()); }

    // The characters by id; a dropped one leaves its slot to the next, so a ticker that
    // prints the same cells over and over allocates nothing.
    std::vector<Char> chars_;
    std::vector<int> free_;
    // For each LED the character whose cell covers it, or -1; empty until anything is
    // printed, so widgets that show no text pay nothing.
    std::vector<int> owners_;
    int columns_ = 0;
    int rows_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace glimmra
