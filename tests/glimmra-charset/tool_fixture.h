#pragma once

#include <Glimmra/charset.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tooltest {

// A set in which every LED of every glyph is drawn at random (seeded, so a failure
// repeats): a swapped bit order, row for column or an off-by-one code shows at once.
inline glimmra::Charset randomSet(std::uint32_t seed = 12345) {
    glimmra::Charset set;
    std::uint32_t state = seed;
    for (int code = 0; code < glimmra::glyphCount; ++code) {
        glimmra::Glyph g{};
        for (auto& column : g) {
            state = state * 1664525u + 1013904223u;
            column = static_cast<std::uint8_t>(state >> 24);
        }
        set.setGlyph(code, g);
    }
    return set;
}

inline bool lit(const glimmra::Glyph& g, int column, int row) {
    return (g[static_cast<std::size_t>(column)] >> row) & 1;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The code point the tool files each code under in a font: Windows-1252, but the
// controls and the five undefined codes as themselves.
inline char32_t expectedCodePoint(int code) {
    static constexpr char32_t block80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return code >= 0x80 && code < 0xA0 ? block80[code - 0x80] : static_cast<char32_t>(code);
}

// One glyph of a test font: its ENCODING value and eight rows of six, '#' lit. Without
// rows it has a BBX line but no BITMAP section, as in a damaged font.
struct BdfGlyphSpec {
    long encoding = 0;
    QStringList rows;
};

// A BDF font of 6 x 8 glyphs, the bottom row below the baseline. `charset` ("KOI8-R")
// becomes CHARSET_REGISTRY and CHARSET_ENCODING; empty leaves both out.
inline QByteArray bdfFont(const QList<BdfGlyphSpec>& glyphs, const QByteArray& charset = {}) {
    QByteArray out = "STARTFONT 2.1\nFONT test\nSIZE 8 75 75\nFONTBOUNDINGBOX 6 8 0 -1\n";
    const qsizetype dash = charset.lastIndexOf('-');
    out += "STARTPROPERTIES " + QByteArray::number(charset.isEmpty() ? 2 : 4) + "\n";
    if (!charset.isEmpty()) {
        out += "CHARSET_REGISTRY \"" + charset.left(dash) + "\"\n";
        out += "CHARSET_ENCODING \"" + charset.mid(dash + 1) + "\"\n";
    }
    out += "FONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n";
    out += "CHARS " + QByteArray::number(glyphs.size()) + "\n";
    for (const BdfGlyphSpec& g : glyphs) {
        out += "STARTCHAR g" + QByteArray::number(g.encoding) + "\nENCODING " +
               QByteArray::number(g.encoding) + "\nSWIDTH 720 0\nDWIDTH 6 0\nBBX 6 8 0 -1\n";
        if (!g.rows.isEmpty()) {
            out += "BITMAP\n";
            for (const QString& row : g.rows) {
                unsigned bits = 0;
                for (int x = 0; x < row.size(); ++x) {
                    bits |= row[x] == u'#' ? 0x80u >> x : 0u;
                }
                out += QByteArray::number(bits, 16).rightJustified(2, '0') + "\n";
            }
        }
        out += "ENDCHAR\n";
    }
    return out + "ENDFONT\n";
}

// The cell a glyph of bdfFont() gives on the default baseline: its rows as they stand.
inline glimmra::Glyph glyphOf(const QStringList& rows) {
    glimmra::Glyph g{};
    for (int row = 0; row < 8 && row < rows.size(); ++row) {
        for (std::size_t column = 0; column < g.size(); ++column) {
            if (rows[row].size() > static_cast<qsizetype>(column) &&
                rows[row][static_cast<qsizetype>(column)] == u'#') {
                g[column] |= static_cast<std::uint8_t>(1u << row);
            }
        }
    }
    return g;
}

// Two glyphs drawn so that neither matches a built-in one.
inline const QStringList ringRows{"......", ".####.", "#....#", "#.##.#",
                                  "#.##.#", "#....#", ".####.", "......"};
inline const QStringList barRows{"######", "......", "######", "......",
                                 "######", "......", "######", "......"};

} // namespace tooltest
