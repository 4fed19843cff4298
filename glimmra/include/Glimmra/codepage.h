#pragma once

#include <Glimmra/glimmra_export.h>

/// @file codepage.h
/// Windows-1252, the code page of the widget's glyph codes, and the decoding of text files.

#include <QByteArray>
#include <QString>
#include <optional>

namespace glimmra {

/// Windows-1252: Latin-1 with the 0x80-0x9F block holding € „ “ … instead of controls.
/// Codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined; they map to the controls of
/// the same number and back, so that every byte read keeps its code.
GLIMMRA_EXPORT char32_t cp1252ToUnicode(unsigned char code);

/// The code of a character, or nothing when the code page lacks it.
GLIMMRA_EXPORT std::optional<unsigned char> unicodeToCp1252(char32_t ch);

/// The codes a text prints as, one per character as a reader sees it: normalised to
/// NFC, then each grapheme gets its code, or '?' where the code page has none. So
/// "u" + U+0308 is one "ü" and an emoji one '?'. Every width of a text counts these.
GLIMMRA_EXPORT QByteArray toCp1252(const QString& text);
/// The text of codes, each Windows-1252 code its character.
GLIMMRA_EXPORT QString fromCp1252(const QByteArray& bytes);

/// Text files: UTF-8 where the bytes are valid UTF-8, Windows-1252 otherwise.
GLIMMRA_EXPORT bool isValidUtf8(const char* data, qsizetype size);
/// The text of a text file's bytes, decoded as the line above says.
GLIMMRA_EXPORT QString decodeTextBytes(const QByteArray& bytes);

} // namespace glimmra
