#include "font_import.h"

#include "codepoints.h"
#include "platform/file_access.h"

#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H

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

// The slot's rendered glyph as one bit per pixel; false for a bitmap we cannot read: of
// another kind, or one a damaged font left without pixels or with rows too short.
bool toMono(const FT_GlyphSlot slot, MonoBitmap& out) {
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    if (out.width == 0 || out.height == 0) {
        out.pixels.clear();
        return true;
    }
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    const unsigned rowBytes = mono ? (bm.width + 7) / 8 : bm.width;
    if (bm.buffer == nullptr || static_cast<unsigned>(std::abs(bm.pitch)) < rowBytes) {
        return false;
    }
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, std::uint8_t{0});
    const int pitch = bm.pitch;
    for (int y = 0; y < out.height; ++y) {
        // An upward flow (negative pitch) stores the bottom row first.
        const unsigned char* row =
            pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * pitch
                       : bm.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - y) * -pitch;
        for (int x = 0; x < out.width; ++x) {
            const bool lit = mono ? (row[x / 8] & (0x80 >> (x % 8))) : row[x] >= 128;
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = lit;
        }
    }
    return true;
}

bool isBitmapFormat(FT_Face face) {
    const char* format = FT_Get_Font_Format(face);
    return format != nullptr && (qstrcmp(format, "BDF") == 0 || qstrcmp(format, "PCF") == 0);
}

// The charset a BDF or PCF font declares ("KOI8-R"); empty when it declares none.
QString declaredCharset(FT_Face face) {
    const char* encoding = nullptr;
    const char* registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || registry == nullptr ||
        *registry == '\0') {
        return {};
    }
    QString name = QString::fromLatin1(registry);
    if (encoding != nullptr && *encoding != '\0') {
        name += u'-' + QString::fromLatin1(encoding);
    }
    return name;
}

// Picks the map from the font's codes to its glyphs. `codesIn` becomes the encoding of
// those codes, empty for Unicode. An empty text when it worked, else the reason.
QString chooseCharmap(FT_Face face, const QString& name, const QString& encoding,
                      QString& codesIn) {
    // A bitmap font's one map holds its ENCODING values as they are, whatever it declares.
    const auto rawMap = [&] {
        return face->num_charmaps > 0 && FT_Set_Charmap(face, face->charmaps[0]) == 0;
    };
    if (!encoding.isEmpty()) {
        if (!isBitmapFormat(face)) {
            return QStringLiteral("Die Schrift „%1“ ist keine BDF- oder PCF-Schrift; --encoding "
                                  "gilt nur für diese.")
                .arg(name);
        }
        if (!rawMap()) {
            return QStringLiteral("Die Schrift „%1“ ordnet ihren Zeichen keine Codes zu.")
                .arg(name);
        }
        codesIn = encoding;
        return {};
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        return {};
    }
    if (isBitmapFormat(face)) {
        const QString declared = declaredCharset(face);
        if (!rawMap()) {
            return QStringLiteral("Die Schrift „%1“ ordnet ihren Zeichen keine Codes zu.")
                .arg(name);
        }
        if (declared.isEmpty()) {
            return {};
        }
        if (QStringEncoder(declared.toLatin1().constData()).isValid()) {
            codesIn = declared;
            return {};
        }
        return QStringLiteral("Die Schrift „%1“ ist in „%2“ kodiert, das dieses Programm nicht "
                              "kennt; geben Sie mit --encoding an, wie ihre Codes zu lesen sind.")
            .arg(name, declared);
    }
    return QStringLiteral("Die Schrift „%1“ ordnet ihre Zeichen nicht nach Unicode zu; ihre "
                          "Zeichen lassen sich keinem Code zuordnen.")
        .arg(name);
}

// The font's code for a character: the character itself, or its bytes in `encoding`
// read as one number (as BDF writes a two-byte code); none where the encoding lacks it.
std::optional<FT_ULong> fontCodeOf(char32_t ch, const QString& encoding) {
    if (encoding.isEmpty()) {
        return ch;
    }
    // A fresh encoder for each character: its error flag never resets.
    QStringEncoder encoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&ch, 1));
    if (encoder.hasError() || bytes.isEmpty() || bytes.size() > 4) {
        return std::nullopt;
    }
    FT_ULong value = 0;
    for (const char b : bytes) {
        value = (value << 8) | static_cast<unsigned char>(b);
    }
    return value;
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

std::vector<int> ImportResult::fallbacks() const {
    std::vector<int> codes = missing;
    codes.insert(codes.end(), unreadable.begin(), unreadable.end());
    for (const GlyphNote& n : refused) {
        codes.push_back(n.code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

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
    if (!options.encoding.isEmpty() &&
        !QStringEncoder(options.encoding.toLatin1().constData()).isValid()) {
        return failure(QStringLiteral("Die Kodierung „%1“ ist unbekannt.").arg(options.encoding));
    }
    QString codesIn;
    if (const QString problem = chooseCharmap(face.get(), name, options.encoding, codesIn);
        !problem.isEmpty()) {
        return failure(problem);
    }
    if (const QString problem = chooseSize(face.get(), options.pixelSize); !problem.isEmpty()) {
        return failure(QStringLiteral("„%1“: %2").arg(name, problem));
    }

    ImportResult result;
    result.set = glimmra::Charset::builtin();
    int drawn = 0;
    for (int code = 0; code < glimmra::glyphCount; ++code) {
        const std::optional<FT_ULong> fontCode = fontCodeOf(codePointOf(code), codesIn);
        const FT_UInt index = fontCode ? FT_Get_Char_Index(face.get(), *fontCode) : 0;
        if (index == 0) {
            result.missing.push_back(code);
            continue;
        }
        MonoBitmap bitmap;
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
            !toMono(face->glyph, bitmap)) {
            result.unreadable.push_back(code);
            continue;
        }
        Placement placed = placeGlyph(bitmap, options.baselineRow);
        if (placed.overflow.any()) {
            if (!options.crop) {
                result.refused.push_back({code, placed.overflow});
                continue;
            }
            GlyphNote note{code, placed.overflow};
            if (placed.overflow.top > 0) {
                note.squeezed = squeezeToFit(bitmap, options.baselineRow);
                if (note.squeezed > 0) {
                    placed = placeGlyph(bitmap, options.baselineRow);
                }
            }
            note.cut = placed.overflow.any();
            result.cropped.push_back(note);
        }
        result.set.setGlyph(code, placed.glyph);
        ++result.taken;
        if (placed.glyph != glimmra::Glyph{}) {
            ++drawn;
        }
    }
    // Blanks fit any cell; a font of which only the blanks fit gives nothing of its own.
    if (drawn == 0) {
        if (result.refused.empty() && result.cropped.empty() && !result.unreadable.empty()) {
            return failure(QStringLiteral("Die Zeichen der Schrift „%1“ lassen sich nicht lesen; "
                                          "sie ist beschädigt.")
                               .arg(name));
        }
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
