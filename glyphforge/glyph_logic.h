#pragma once

#include <Glimmra/charset.h>

#include <QString>
#include <cstdint>
#include <optional>

class usrGlimmra;

namespace glyphforge {

// The editing grid is one character cell.
inline constexpr int gridColumns = 6;
inline constexpr int gridRows = 8;
// The test window's line holds this many character cells.
inline constexpr int testLineLength = 20;

// The glyph of the grid's 48 LEDs: byte x is column x, bit y (2^y) row y.
glimmra::Glyph encodeGrid(const usrGlimmra& grid);

// Copies all 48 LED states, lit and unlit, from one grid to the other.
void copyGrid(const usrGlimmra& from, usrGlimmra& to);

// A mouse coordinate as an LED index: the largest whole number not above it.
int floorToLed(float v);
// A mouse coordinate as a 16-bit integer: the nearest whole number, a half to the even one.
std::int16_t roundToInt16(float v);

// A single-precision number as text: up to seven significant digits, the user's
// decimal separator, a whole number without decimals.
QString singleText(float v);
// "Spalte=3   Zeile=4"
QString hintText(float x, float y);

// "65 (h41)": the code in decimal and as two hexadecimal digits.
QString charInfoText(int code);
// The character of a code in Windows-1252.
QString charText(int code);

// The Windows-1252 code of the character a key event typed, or nothing when the
// text is not one character of the code page.
std::optional<int> keyAsciiCode(const QString& typed);

// The test window's line: the input padded with spaces and cut to 20 characters.
QString testLine(const QString& input);

} // namespace glyphforge
