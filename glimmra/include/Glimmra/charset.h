#pragma once

#include <Glimmra/glimmra_export.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

/// @file charset.h
/// The widget's character set: 256 glyphs of 6 by 8 LEDs, and its file format.

namespace glimmra {

/// One glyph: six bytes, one per column of a 6 x 8 cell, byte 0 the leftmost; bit n
/// of a byte (value 2^n) is row n, bit 0 the top row; a set bit is a lit LED.
using Glyph = std::array<std::uint8_t, 6>;

/// The number of glyphs in a set, one for each code 0 to 255.
inline constexpr int glyphCount = 256;
/// The largest character-set file that loads, 1 MiB.
inline constexpr qint64 maxCharsetFileSize = 1024 * 1024;

/// How loading or saving a character set ended.
enum class CharsetStatus {
    Ok,       ///< Loaded or saved.
    NotFound, ///< The file to load does not exist.
    Invalid,  ///< The file is not a character-set file; nothing was changed.
    IoError   ///< The file could not be read or written.
};

/// The outcome of loading or saving, with a text the caller can show.
struct CharsetResult {
    /// How it ended. Default CharsetStatus::Ok.
    CharsetStatus status = CharsetStatus::Ok;
    /// Why it failed, naming the line of the file where that is known; empty on
    /// success.
    QString error;
    /// True when it succeeded.
    explicit operator bool() const { return status == CharsetStatus::Ok; }
};

/// The 256 glyphs of the widget, and the character-set file "QXCharSet.txt".
///
/// The file is UTF-8 text (a byte order mark allowed) beginning with the header line
/// `QXCharSet 1`; then a block per glyph: a line with the code in decimal (0 to
/// 255) and eight rows of exactly six characters, `#` for a lit LED and `.` for an
/// unlit one, top row first. Blank lines and lines beginning with `#` between
/// blocks are comments, as is anything after `#` on a code line. Codes the file
/// leaves out get the built-in glyph.
///
/// A default-constructed set has every glyph blank.
///
/// A set is a value of 1,536 bytes, its glyphs inline, and its accessors glyph() and
/// setGlyph() are inline, so that reading a glyph costs no call: its layout is part of
/// the ABI of libglimmra.so.1 and stays as it is for that SONAME. The file format fixes
/// it too: 256 glyphs of 6 by 8 LEDs.
class GLIMMRA_EXPORT Charset {
public:
    /// The set compiled into the library: every printable Windows-1252 character in
    /// the classic 5 x 7 LED style, in rows 0 to 6; codes below 32 and 127 are blank.
    static const Charset& builtin();

    /// The glyph of a code; a code outside 0 to 255 has none and answers a blank glyph.
    const Glyph& glyph(int code) const {
        return inRange(code) ? glyphs_[static_cast<std::size_t>(code)] : noGlyph;
    }
    /// Replaces the glyph of a code; a code outside 0 to 255 does nothing.
    void setGlyph(int code, const Glyph& g) {
        if (inRange(code)) {
            glyphs_[static_cast<std::size_t>(code)] = g;
        }
    }
    /// Whether both sets hold the same 256 glyphs.
    bool operator==(const Charset& other) const { return glyphs_ == other.glyphs_; }
    /// Whether the sets differ in any glyph.
    bool operator!=(const Charset& other) const { return !(*this == other); }

    /// Parses the text of a character-set file into @p out. Codes the text leaves out
    /// get the built-in glyph. On failure @p out is untouched and the error names the
    /// line.
    static CharsetResult parse(const QByteArray& text, Charset& out);
    /// The text of a character-set file: the header, a comment line, and all 256
    /// blocks in code order, each code line followed by its character as a comment
    /// where it is printable.
    QByteArray serialize() const;

    /// Loads the set from a file of at most maxCharsetFileSize bytes; on failure the
    /// set stays as it was. A missing file gives CharsetStatus::NotFound.
    CharsetResult load(const QString& fileName);
    /// Saves the set, replacing the file atomically: on any failure the old file stays
    /// as it was. Where the folder allows no new file but the file may be written, it is
    /// written in place. A replaced file keeps its mode, and its owner and group where the
    /// process may set them. A link that another user planted in a sticky folder that
    /// everyone may write is not followed.
    CharsetResult save(const QString& fileName) const;

private:
    static constexpr Glyph noGlyph{};
    static bool inRange(int code) { return code >= 0 && code < glyphCount; }
    std::array<Glyph, glyphCount> glyphs_{};
};

} // namespace glimmra
