#include "palette.h"

#include <Glimmra/usrGlimmra.h>

namespace dotpaint {

void FillPalette(usrGlimmra& palette) {
    int column = 0;
    int row = 0;
    for (int red = 0; red <= 255; red += 51) {
        for (int green = 0; green <= 255; green += 51) {
            for (int blue = 0; blue <= 255; blue += 51) {
                palette.SetLedBackColor(
                    column, row, static_cast<platform::Color>(red + 256 * green + 65536 * blue));
                ++column;
                if (column == paletteColumns) {
                    column = 0;
                    ++row;
                }
            }
        }
    }
}

QString ColorValueText(platform::Color value) {
    return (QStringLiteral("000000") + QString::number(value, 16).toUpper()).right(6);
}

} // namespace dotpaint

namespace dotpaint {

QString ColorName(platform::Color value) {
    return QStringLiteral("Rot %1, Grün %2, Blau %3")
        .arg(value & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg((value >> 16) & 0xFF);
}

} // namespace dotpaint
