#pragma once

#include "platform/colors.h"

#include <QString>

class usrGlimmra;

namespace dotpaint {

inline constexpr int paletteColumns = 36;
inline constexpr int paletteRows = 6;

// Gives the 216 LEDs of the palette the colours of a cube with six levels per
// component: red rises row by row, green block by block, blue within a block.
void FillPalette(usrGlimmra& palette);

// A colour as six upper-case hexadecimal digits in its 0x00BBGGRR layout, blue first.
QString ColorValueText(platform::Color value);

} // namespace dotpaint

namespace dotpaint {

// A colour in words for a screen reader: "Rot 255, Grün 0, Blau 51".
QString ColorName(platform::Color value);

} // namespace dotpaint
