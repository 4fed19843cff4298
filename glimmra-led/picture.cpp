#include "picture.h"

#include <algorithm>

namespace ledlisten {

namespace {

int levelOf(const QByteArray& rgb, qsizetype led) {
    const auto* p = reinterpret_cast<const unsigned char*>(rgb.constData()) + led * 3;
    return std::max({p[0], p[1], p[2]});
}

} // namespace

QString picture(const QByteArray& rgb, int columns) {
    const qsizetype leds = rgb.size() / 3;
    int low = 255;
    int high = 0;
    for (qsizetype i = 0; i < leds; ++i) {
        low = std::min(low, levelOf(rgb, i));
        high = std::max(high, levelOf(rgb, i));
    }
    QString out;
    for (qsizetype i = 0; i < leds; ++i) {
        out += 2 * levelOf(rgb, i) > low + high ? u'█' : u'·';
        if ((i + 1) % columns == 0 || i + 1 == leds) {
            out += u'\n';
        }
    }
    return out;
}

QString hexRows(const QByteArray& rgb, int columns) {
    const qsizetype leds = rgb.size() / 3;
    QString out;
    for (qsizetype i = 0; i < leds; ++i) {
        out += QString::fromLatin1(rgb.mid(i * 3, 3).toHex().toUpper());
        out += (i + 1) % columns == 0 || i + 1 == leds ? u'\n' : u' ';
    }
    return out;
}

std::optional<QString> notShown(qsizetype leds, int columns, bool hex, int maxLeds,
                                int terminalColumns) {
    if (leds > maxLeds) {
        return QStringLiteral("nicht gezeigt: mehr als %1 LEDs (--max-leds)").arg(maxLeds);
    }
    const qsizetype width = hex ? qsizetype(std::min<qsizetype>(columns, leds)) * 7 - 1
                                : std::min<qsizetype>(columns, leds);
    if (terminalColumns > 0 && width > terminalColumns) {
        return QStringLiteral("nicht gezeigt: %1 Zeichen breit, das Terminal hat %2 Spalten")
            .arg(width)
            .arg(terminalColumns);
    }
    return std::nullopt;
}

} // namespace ledlisten
