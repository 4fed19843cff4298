#include "glyph_logic.h"

#include <Glimmra/usrGlimmra.h>
#include "platform/codepage.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace glyphforge {

glimmra::Glyph encodeGrid(const usrGlimmra& grid) {
    glimmra::Glyph glyph{};
    for (int x = 0; x < gridColumns; ++x) {
        std::uint8_t byte = 0;
        for (int y = 0; y < gridRows; ++y) {
            if (grid.GetLed(x, y)) {
                byte = static_cast<std::uint8_t>(byte + (1u << y));
            }
        }
        glyph[static_cast<std::size_t>(x)] = byte;
    }
    return glyph;
}

void copyGrid(const usrGlimmra& from, usrGlimmra& to) {
    for (int x = 0; x < gridColumns; ++x) {
        for (int y = 0; y < gridRows; ++y) {
            to.SetLed(x, y, from.GetLed(x, y));
        }
    }
}

int floorToLed(float v) {
    // Any value off the grid does; clamping only keeps the conversion defined.
    if (std::isnan(v)) {
        return -1;
    }
    const double f = std::floor(static_cast<double>(v));
    return static_cast<int>(std::clamp(f, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

std::int16_t roundToInt16(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    // nearbyint rounds in the default mode, to nearest with a half to even.
    const double r = std::nearbyint(static_cast<double>(v));
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

QString singleText(float v) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Adding zero turns -0 into 0, which has no sign in the text.
    return locale.toString(static_cast<double>(v + 0.0f), 'g', 7);
}

QString hintText(float x, float y) {
    return QStringLiteral("Spalte=") + singleText(x) + QStringLiteral("   Zeile=") + singleText(y);
}

QString charInfoText(int code) {
    return QStringLiteral("%1 (h%2)")
        .arg(code)
        .arg(QString::number(code & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

QString charText(int code) {
    const char32_t ch = platform::cp1252ToUnicode(static_cast<unsigned char>(code & 0xFF));
    return QString::fromUcs4(&ch, 1);
}

std::optional<int> keyAsciiCode(const QString& typed) {
    const QList<uint> chars = typed.toUcs4();
    if (chars.size() != 1) {
        return std::nullopt;
    }
    const auto code = platform::unicodeToCp1252(static_cast<char32_t>(chars.front()));
    if (!code) {
        return std::nullopt;
    }
    return int(*code);
}

QString testLine(const QString& input) {
    // Cut by the characters the widget prints, not by UTF-16 units.
    const QByteArray codes = platform::toCp1252(input).leftJustified(testLineLength, ' ', true);
    return platform::fromCp1252(codes);
}

} // namespace glyphforge
