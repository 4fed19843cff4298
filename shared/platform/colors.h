#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

// Colours are 0x00BBGGRR values; a value with the top bit set names a system colour.
using Color = std::uint32_t;

inline constexpr Color systemColorFlag = 0x80000000u;
inline constexpr Color buttonFaceColor = 0x8000000Fu;

QColor toQColor(Color value);
Color fromQColor(const QColor& color);
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The fixed 16-colour table the clocks step through with F2 to F6.
Color paletteColor(int index);

} // namespace platform
