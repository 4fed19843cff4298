#pragma once

#include <Glimmra/glimmra_export.h>

#include <QColor>
#include <cstdint>

/// @file color.h
/// The colour values of the widget and their conversions to and from QColor.

/// The LED widget's library: the character set, the colour values and their
/// conversions. The widget itself is the class usrGlimmra.
namespace glimmra {

/// A colour as a 32-bit value laid out 0x00BBGGRR: red in the low byte, blue in the
/// third. A value with the top bit set names a system colour of the application's
/// palette instead (see systemColorFlag).
using Color = std::uint32_t;

/// The top bit: the low byte then names a system colour, as 0x0F the button face.
inline constexpr Color systemColorFlag = 0x80000000u;

/// The system colour of the button face (the palette's QPalette::Button).
inline constexpr Color buttonFaceColor = 0x8000000Fu;

/// The QColor of a colour value. A system colour is looked up in the application's
/// palette at the time of the call: 0x05 window background (QPalette::Base), 0x08 window
/// text (QPalette::Text), 0x0F button face (QPalette::Button), 0x12 button text
/// (QPalette::ButtonText), any other the window colour (QPalette::Window).
GLIMMRA_EXPORT QColor toQColor(Color value);

/// The colour value of a QColor, in its RGB form; the alpha channel is dropped.
GLIMMRA_EXPORT Color fromQColor(const QColor& color);

/// The colour value of red, green and blue components, each 0 to 255; only the low
/// byte of each counts.
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

} // namespace glimmra
