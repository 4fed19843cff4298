#pragma once

#include "platform/colors.h"

#include <array>

namespace glyphforge {

// The four LED colours a colour menu item gives to the widgets, as 0x00BBGGRR.
struct ColorScheme {
    platform::Color ledHighBack;
    platform::Color ledHighBorder;
    platform::Color ledLoBack;
    platform::Color ledLoBorder;
};

enum class SchemeId { Red, Green, Yellow, Blue };

// A lit LED is the full colour with a pale rim of the same hue, an unlit one a dark
// shade of it with a black rim.
inline constexpr std::array<ColorScheme, 4> colorSchemes{{
    {0x0000FF, 0xC0C0FF, 0x000040, 0x000000},
    {0x00FF00, 0xC0FFC0, 0x004000, 0x000000},
    {0x00FFFF, 0xC0FFFF, 0x004040, 0x000000},
    {0xFF0000, 0xFFC0C0, 0x400000, 0x000000},
}};

constexpr const ColorScheme& colorScheme(SchemeId id) {
    return colorSchemes[static_cast<std::size_t>(id)];
}

// LED shapes of the shape menu.
inline constexpr int shapeRectangle = 0;
inline constexpr int shapeOval = 2;

} // namespace glyphforge
