#pragma once

#include <Glimmra/charset.h>

#include <QString>
#include <cstdint>
#include <vector>

namespace charsettool {

inline constexpr int cellColumns = 6;
inline constexpr int cellRows = 8;
// The row that sits on the baseline: the built-in capitals end on row 6.
inline constexpr int defaultBaselineRow = 6;

// A one-bit picture of a glyph as a font gives it: `left` columns right of the origin,
// its top row `top` rows above the baseline (the row sitting on the baseline has top 1).
struct MonoBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    // Row by row, top row first; 1 lit, 0 unlit (bytes, not bits: read pixel by pixel).
    std::vector<std::uint8_t> pixels;

    bool pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] != 0;
    }
    bool rowLit(int y) const;
    bool sameRows(int y1, int y2) const;
};

// How far the lit pixels of a glyph reach past each edge of the cell, in LEDs.
struct Overflow {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

struct Placement {
    glimmra::Glyph glyph{};
    // Past the cell before any cut; with crop the glyph holds only what lies inside.
    Overflow overflow;
};

// Places a glyph with its origin at column 0 and the baseline below `baselineRow`.
// Only lit pixels count, so blank margins of a font's bitmap never make it too big.
Placement placeGlyph(const MonoBitmap& bitmap, int baselineRow);

// Lowers a glyph that reaches above the cell and has a part set apart on top (the dots
// of "Ä", an accent, the dot of "i") by taking out rows between its top and the baseline,
// so that cutting keeps that part: a row of the longest run of equal rows (the highest of
// the longest), else a blank row. Answers how many rows went; 0 leaves it as it was.
int squeezeToFit(MonoBitmap& bitmap, int baselineRow);

// "2 Reihen oben und 1 Spalte rechts": how far a glyph reaches past the cell.
QString describeOverflow(const Overflow& overflow);

} // namespace charsettool
