#include <Glimmra/color.h>

#include <QGuiApplication>
#include <QPalette>

namespace glimmra {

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

} // namespace glimmra
