#pragma once

#include "glimmra/charset.h"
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
};

// A glyph that did not fit the cell, and by how much.
struct GlyphNote {
    int code = 0;
    Overflow overflow;
};

struct ImportResult {
    bool ok = false;
    QString error;
    glimmra::Charset set;
    int taken = 0;
    // Codes the font has no glyph for; they keep the built-in glyph.
    int missing = 0;
    // Refused glyphs keep the built-in glyph as well; cropped ones are in the set, cut.
    std::vector<GlyphNote> refused;
    std::vector<GlyphNote> cropped;
};

inline constexpr qint64 maxFontFileSize = 64 * 1024 * 1024;

// Makes a set from a font file: each code takes the font's glyph for its character,
// rendered in one bit per pixel. `ok` is false, with a German reason, when the file
// cannot be read, is no font, has no Unicode map, needs a size, or has no glyph that fits.
ImportResult importFont(const QString& path, const ImportOptions& options);
// The same from the bytes of a font; `name` is used in messages.
ImportResult importFontData(const QByteArray& data, const QString& name,
                            const ImportOptions& options);

} // namespace charsettool
