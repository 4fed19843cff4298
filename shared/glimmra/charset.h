#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;
#include <array>
#include <cstdint>

namespace glimmra {

// Six bytes, one per column of a 6 x 8 cell; bit n of a byte is row n, bit 0 the top row.
using Glyph = std::array<std::uint8_t, 6>;

inline constexpr int glyphCount = 256;
inline constexpr qint64 maxCharsetFileSize = 1024 * 1024;

enum class CharsetStatus { Ok, NotFound, Invalid, IoError };

// The outcome of loading or saving, with a text the caller can show.
struct CharsetResult {
    CharsetStatus status = CharsetStatus::Ok;
    QString error;
    explicit operator bool() const { return status == CharsetStatus::Ok; }
};

class Charset {
public:
    // The set compiled into the program.
    static const Charset& builtin();

    // A code outside 0-255 has no glyph: it answers an empty one and cannot be set.
    const Glyph& glyph(int code) const {
        return inRange(code) ? glyphs_[static_cast<std::size_t>(code)] : noGlyph;
    }
    void setGlyph(int code, const Glyph& g) {
        if (inRange(code)) {
            glyphs_[static_cast<std::size_t>(code)] = g;
        }
    }
    bool operator==(const Charset&) const = default;

    // Parses the text of a character-set file. Codes the text leaves out get the
    // built-in glyph. On failure `out` is untouched and the error names the line.
    static CharsetResult parse(const QByteArray& text, Charset& out);
    QByteArray serialize() const;

    CharsetResult load(const QString& fileName);
    // Replaces the file atomically: on any failure the old file stays as it was.
    CharsetResult save(const QString& fileName) const;
    // The same through a given save file, so tests can make the write fail.
    CharsetResult save(QSaveFile& file) const;

private:
    static constexpr Glyph noGlyph{};
    static bool inRange(int code) { return code >= 0 && code < glyphCount; }
    std::array<Glyph, glyphCount> glyphs_{};
};

} // namespace glimmra
