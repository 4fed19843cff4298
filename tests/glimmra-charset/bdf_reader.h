#pragma once

// A reader of BDF text written for the tests alone, so that glyphs read by the tool
// through the font library can be checked against a second route to the same bitmaps.

#include <Glimmra/charset.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <optional>

namespace bdftest {

struct BdfGlyph {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    QList<QByteArray> rows; // hex, top row first

    bool pixel(int x, int y) const {
        const QByteArray& hex = rows[y];
        const int bits = static_cast<int>(hex.size()) * 4;
        const unsigned long long value = hex.toULongLong(nullptr, 16);
        return (value >> (bits - 1 - x)) & 1;
    }
};

struct BdfFont {
    QMap<long, BdfGlyph> glyphs; // by ENCODING
    int ascent = 0;
    int descent = 0;
};

inline BdfFont readBdf(const QByteArray& text) {
    BdfFont font;
    BdfGlyph glyph;
    long encoding = -1;
    bool inBitmap = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QList<QByteArray> f = line.split(' ');
        if (inBitmap) {
            if (line == "ENDCHAR") {
                inBitmap = false;
                if (encoding >= 0) {
                    font.glyphs.insert(encoding, glyph);
                }
            } else {
                glyph.rows << line;
            }
        } else if (f[0] == "FONT_ASCENT") {
            font.ascent = f[1].toInt();
        } else if (f[0] == "FONT_DESCENT") {
            font.descent = f[1].toInt();
        } else if (f[0] == "STARTCHAR") {
            glyph = BdfGlyph{};
            encoding = -1;
        } else if (f[0] == "ENCODING") {
            encoding = f[1].toLong();
        } else if (f[0] == "BBX") {
            glyph.width = f[1].toInt();
            glyph.height = f[2].toInt();
            glyph.xOffset = f[3].toInt();
            glyph.yOffset = f[4].toInt();
        } else if (f[0] == "BITMAP") {
            inBitmap = true;
        }
    }
    return font;
}

struct Cell {
    glimmra::Glyph glyph{};
    bool fits = true;
};

// The glyph in a 6 x 8 cell: pixel x at column xOffset + x; the pixel row that lies
// h pixel rows above the baseline (h = 0 for the row sitting on it) at baselineRow - h.
inline Cell cellOf(const BdfGlyph& g, int baselineRow) {
    Cell cell;
    for (int y = 0; y < g.height; ++y) {
        const int above = g.yOffset + g.height - 1 - y;
        const int row = baselineRow - above;
        for (int x = 0; x < g.width; ++x) {
            if (!g.pixel(x, y)) {
                continue;
            }
            const int column = g.xOffset + x;
            if (column < 0 || column >= 6 || row < 0 || row >= 8) {
                cell.fits = false;
                continue;
            }
            cell.glyph[static_cast<std::size_t>(column)] |= static_cast<std::uint8_t>(1u << row);
        }
    }
    return cell;
}

} // namespace bdftest
