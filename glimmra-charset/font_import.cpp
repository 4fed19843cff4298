#include "font_import.h"

#include "codepoints.h"
#include "platform/file_access.h"

#include <QFile>
#include <QStringList>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace charsettool {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

ImportResult failure(const QString& error) {
    ImportResult r;
    r.error = error;
    return r;
}

// The slot's rendered glyph as one bit per pixel; false for a kind of bitmap we cannot read.
bool toMono(const FT_GlyphSlot slot, MonoBitmap& out) {
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, false);
    if (out.width == 0 || out.height == 0) {
        return true;
    }
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    const int pitch = bm.pitch;
    for (int y = 0; y < out.height; ++y) {
        // An upward flow (negative pitch) stores the bottom row first.
        const unsigned char* row =
            pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * pitch
                       : bm.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - y) * -pitch;
        for (int x = 0; x < out.width; ++x) {
            const bool lit = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8)))
                                                                 : row[x] >= 128;
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = lit;
        }
    }
    return true;
}

QString sizesOf(FT_Face face) {
    QStringList sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        sizes << QString::number(face->available_sizes[i].height);
    }
    return sizes.join(QStringLiteral(", "));
}

// Picks the pixel size; an empty text when it worked, else the reason.
QString chooseSize(FT_Face face, int pixelSize) {
    if (FT_IS_SCALABLE(face)) {
        if (pixelSize <= 0) {
            return QStringLiteral("Die Schrift ist skalierbar; geben Sie die Größe in Pixeln mit "
                                  "--size an (etwa --size 8).");
        }
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return QStringLiteral("Die Schrift lässt sich nicht in %1 Pixeln setzen.")
                .arg(pixelSize);
        }
        return {};
    }
    if (face->num_fixed_sizes <= 0) {
        return QStringLiteral("Die Schrift hat keine Größe, in der sie gezeichnet werden kann.");
    }
    int strike = -1;
    if (pixelSize > 0) {
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            const FT_Bitmap_Size& s = face->available_sizes[i];
            if (s.height == pixelSize || (s.y_ppem + 32) / 64 == pixelSize) {
                strike = i;
                break;
            }
        }
        if (strike < 0) {
            return QStringLiteral("Die Schrift gibt es nicht in %1 Pixeln, nur in: %2.")
                .arg(pixelSize)
                .arg(sizesOf(face));
        }
    } else if (face->num_fixed_sizes == 1) {
        strike = 0;
    } else {
        return QStringLiteral("Die Schrift gibt es in mehreren Größen (%1); wählen Sie eine mit "
                              "--size.")
            .arg(sizesOf(face));
    }
    if (FT_Select_Size(face, strike) != 0) {
        return QStringLiteral("Die Größe %1 der Schrift lässt sich nicht wählen.")
            .arg(face->available_sizes[strike].height);
    }
    return {};
}

} // namespace

ImportResult importFont(const QString& path, const ImportOptions& options) {
    QFile file;
    const platform::OpenResult opened = platform::openRegularFile(file, path);
    if (!opened.ok) {
        return failure(opened.notFound
                           ? QStringLiteral("Die Schrift „%1“ wurde nicht gefunden.").arg(path)
                           : QStringLiteral("Die Schrift „%1“ kann nicht gelesen werden: %2")
                                 .arg(path, opened.reason));
    }
    QByteArray data;
    if (const QString problem = platform::readAtMost(file, maxFontFileSize + 1, data);
        !problem.isEmpty()) {
        return failure(
            QStringLiteral("Die Schrift „%1“ kann nicht gelesen werden: %2").arg(path, problem));
    }
    if (data.size() > maxFontFileSize) {
        return failure(
            QStringLiteral("Die Schrift „%1“ ist größer als 64 MiB und wird nicht gelesen.")
                .arg(path));
    }
    return importFontData(data, path, options);
}

ImportResult importFontData(const QByteArray& data, const QString& name,
                            const ImportOptions& options) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        return failure(QStringLiteral("Die Schriftbibliothek lässt sich nicht starten."));
    }
    const LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    const FT_Error opened =
        FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(data.constData()),
                           static_cast<FT_Long>(data.size()), 0, &rawFace);
    if (opened != 0) {
        // The library tells an unknown format from a damaged one only now and then.
        return failure(data.isEmpty()
                           ? QStringLiteral("„%1“ ist leer und keine Schrift.").arg(name)
                           : QStringLiteral("„%1“ ist keine lesbare Schrift (unbekanntes Format, "
                                            "beschädigt oder unvollständig).")
                                 .arg(name));
    }
    const FacePtr face(rawFace);
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) {
        return failure(QStringLiteral("Die Schrift „%1“ ordnet ihre Zeichen nicht nach Unicode "
                                      "zu; ihre Zeichen lassen sich keinem Code zuordnen.")
                           .arg(name));
    }
    if (const QString problem = chooseSize(face.get(), options.pixelSize); !problem.isEmpty()) {
        return failure(QStringLiteral("„%1“: %2").arg(name, problem));
    }

    ImportResult result;
    result.set = glimmra::Charset::builtin();
    int drawn = 0;
    for (int code = 0; code < glimmra::glyphCount; ++code) {
        const char32_t cp = codePointOf(code);
        const FT_UInt index = FT_Get_Char_Index(face.get(), cp);
        if (index == 0) {
            ++result.missing;
            continue;
        }
        MonoBitmap bitmap;
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
            !toMono(face->glyph, bitmap)) {
            ++result.missing;
            continue;
        }
        const Placement placed = placeGlyph(bitmap, options.baselineRow);
        if (placed.overflow.any()) {
            if (!options.crop) {
                result.refused.push_back({code, placed.overflow});
                continue;
            }
            result.cropped.push_back({code, placed.overflow});
        }
        result.set.setGlyph(code, placed.glyph);
        ++result.taken;
        if (placed.glyph != glimmra::Glyph{}) {
            ++drawn;
        }
    }
    // Blanks fit any cell; a font of which only the blanks fit gives nothing of its own.
    if (drawn == 0) {
        if (result.refused.empty() && result.cropped.empty()) {
            return failure(QStringLiteral("Die Schrift „%1“ hat keines der 256 Zeichen mit "
                                          "leuchtenden Punkten.")
                               .arg(name));
        }
        return failure(QStringLiteral("Kein Zeichen der Schrift „%1“ passt in 6 × 8 LEDs; "
                                      "--crop schneidet sie zu, --baseline verschiebt sie, "
                                      "--size wählt eine andere Größe.")
                           .arg(name));
    }
    result.ok = true;
    return result;
}

} // namespace charsettool
