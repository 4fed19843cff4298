#include "colors.h"

#include <array>

namespace platform {

Color paletteColor(int index) {
    static constexpr std::array<Color, 16> table = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return table[static_cast<std::size_t>(index & 15)];
}

} // namespace platform
