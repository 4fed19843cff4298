#include "colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace platform {

static QColor systemColor(Color value) {
    const QPalette palette = QGuiApplication::palette();
    switch (value & 0xFFu) {
    case 0x05: // window background
        return palette.color(QPalette::Base);
    case 0x08: // window text
        return palette.color(QPalette::Text);
    case 0x0F: // button face
        return palette.color(QPalette::Button);
    case 0x12: // button text
        return palette.color(QPalette::ButtonText);
    default:
        return palette.color(QPalette::Window);
    }
}

QColor toQColor(Color value) {
    if (value & systemColorFlag) {
        return systemColor(value);
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

Color fromQColor(const QColor& color) {
    const QColor c = color.toRgb();
    return rgb(c.red(), c.green(), c.blue());
}

Color paletteColor(int index) {
    static constexpr std::array<Color, 16> table = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return table[static_cast<std::size_t>(index & 15)];
}

} // namespace platform
