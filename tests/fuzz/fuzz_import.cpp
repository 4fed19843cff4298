// Any bytes as a font: the import never crashes, a failure says why, and when it works
// every code is either taken from the font or keeps its built-in glyph.
#include "glimmra-charset/font_import.h"

#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray font(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The options come from the input's length, so that the corpus holds plain fonts.
    const auto pick = static_cast<unsigned>(size ^ (size >> 8));
    charsettool::ImportOptions options;
    options.crop = pick & 1;
    options.baselineRow = static_cast<int>((pick >> 1) & 7);
    options.pixelSize = (pick & 0x10) ? 8 : 0;
    static const char* const encodings[] = {"", "ISO-8859-15", "KOI8-R", ""};
    options.encoding = QString::fromLatin1(encodings[(pick >> 5) & 3]);

    const charsettool::ImportResult result =
        charsettool::importFontData(font, QStringLiteral("fuzz"), options);
    if (!result.ok) {
        if (result.error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    std::set<int> kept;
    for (const int code : result.fallbacks()) {
        if (code < 0 || code > 255 || !kept.insert(code).second) {
            std::abort();
        }
    }
    if (result.taken + static_cast<int>(kept.size()) != glimmra::glyphCount) {
        std::abort();
    }
    // Saving and loading a set back is the charset target's work (any glyph a file can
    // hold); here it cost more than the import itself.
    for (const int code : kept) {
        if (result.set.glyph(code) != glimmra::Charset::builtin().glyph(code)) {
            std::abort();
        }
    }
    return 0;
}
