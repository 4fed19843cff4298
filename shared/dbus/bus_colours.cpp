#include "bus_colours.h"

#include <Glimmra/usrGlimmra.h>

#include <QDBusMetaType>
#include <QStringList>
#include <utility>
#include <vector>

namespace glimmradbus {

namespace {

using Setter = void (usrGlimmra::*)(std::uint32_t);

struct ColourKey {
    const char* key;
    Setter set;
};

constexpr ColourKey colourKeys[] = {
    {"backcolor", &usrGlimmra::SetBackColor},
    {"ledhighbackcolor", &usrGlimmra::SetLedHighBackColor},
    {"ledhighbordercolor", &usrGlimmra::SetLedHighBorderColor},
    {"ledlobackcolor", &usrGlimmra::SetLedLoBackColor},
    {"ledlobordercolor", &usrGlimmra::SetLedLoBorderColor},
};

QString knownKeys() {
    QStringList keys;
    for (const ColourKey& k : colourKeys) {
        keys << QString::fromLatin1(k.key);
    }
    return keys.join(QStringLiteral(", "));
}

} // namespace

void registerColourMap() {
    qDBusRegisterMetaType<ColourMap>();
}

std::optional<std::uint32_t> widgetColour(uint rgb) {
    if (rgb > 0xFFFFFF) {
        return std::nullopt;
    }
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

QString applyColours(usrGlimmra& display, const ColourMap& colours) {
    if (colours.isEmpty()) {
        return QStringLiteral("Es wurde keine Farbe angegeben; bekannt sind %1.").arg(knownKeys());
    }
    std::vector<std::pair<Setter, std::uint32_t>> changes;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        Setter set = nullptr;
        for (const ColourKey& k : colourKeys) {
            if (it.key() == QLatin1String(k.key)) {
                set = k.set;
            }
        }
        if (!set) {
            return QStringLiteral("Die Farbe „%1“ gibt es nicht; bekannt sind %2.")
                .arg(it.key(), knownKeys());
        }
        const std::optional<std::uint32_t> colour = widgetColour(it.value());
        if (!colour) {
            return QStringLiteral("Der Farbwert 0x%1 für „%2“ liegt nicht zwischen 0x000000 "
                                  "und 0xFFFFFF.")
                .arg(QString::number(it.value(), 16).toUpper(), it.key());
        }
        changes.emplace_back(set, *colour);
    }
    for (const auto& [set, colour] : changes) {
        (display.*set)(colour);
    }
    return {};
}

} // namespace glimmradbus
