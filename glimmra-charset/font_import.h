#pragma once

#include <Glimmra/charset.h>
#include "placement.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace charsettool {

struct ImportOptions {
    // Pixel size: needed for a scalable font, picks the strike of a bitmap font; 0 unset.
    int pixelSize = 0;
    int baselineRow = defaultBaselineRow;
    // Cut glyphs that do not fit instead of refusing them.
    bool crop = false;
    // How a bitmap font's codes are read (a name the text converters know); empty: as
    // the font declares, Unicode where it declares nothing.
    QString encoding;
};

// A glyph that did not fit the cell, and by how much.
struct GlyphNote {
    int code = 0;
    Overflow overflow;
    // With crop: rows taken out to keep a part on top (squeezeToFit), and whether
    // something was still cut after that.
    int squeezed = 0;
    bool cut = true;
};

struct ImportResult {
    bool ok = false;
    QString error;
    glimmra::Charset set;
    int taken = 0;
    // Codes the font has no glyph for, and codes whose glyph the font library could not
    // draw (a damaged font); both keep the built-in glyph.
    std::vector<int> missing;
    std::vector<int> unreadable;
    // Refused glyphs keep the built-in glyph as well; cropped ones are in the set, cut.
    std::vector<GlyphNote> refused;
    std::vector<GlyphNote> cropped;

    // Every code that kept the built-in glyph, in code order.
    std::vector<int> fallbacks() const;
};

inline constexpr qint64 maxFontFileSize = 64 * 1024 * 1024;

// Makes a set from a font file: each code takes the font's glyph for its character,
// rendered in one bit per pixel. `ok` is false, with a German reason, when the file
// cannot be read, is no font, has codes that cannot be mapped to characters, needs a
// size, or has no glyph that fits.
ImportResult importFont(const QString& path, const ImportOptions& options);
// The same from the bytes of a font; `name` is used in messages.
ImportResult importFontData(const QByteArray& data, const QString& name,
                            const ImportOptions& options);

} // namespace charsettool
