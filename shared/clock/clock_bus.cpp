#include "clock/clock_bus.h"

#include "clock/keyscheme.h"
#include "dbus/bus_errors.h"
#include "platform/colors.h"
#include <Glimmra/usrGlimmra.h>

#include <QDBusMetaType>
#include <QStringList>
#include <utility>
#include <vector>

namespace clockkeys {

namespace {

using Setter = void (usrGlimmra::*)(std::uint32_t);

struct ColourKey {
    const char* key;
    std::int16_t KeyScheme::*index;
    Setter set;
};

// In the order of their keys, F2 to F6.
constexpr ColourKey colourKeys[] = {
    {"ledhighbackcolor", &KeyScheme::ledHighBackIndex, &usrGlimmra::SetLedHighBackColor},
    {"ledhighbordercolor", &KeyScheme::ledHighBorderIndex, &usrGlimmra::SetLedHighBorderColor},
    {"ledlobackcolor", &KeyScheme::ledLoBackIndex, &usrGlimmra::SetLedLoBackColor},
    {"ledlobordercolor", &KeyScheme::ledLoBorderIndex, &usrGlimmra::SetLedLoBorderColor},
    {"backcolor", &KeyScheme::backIndex, &usrGlimmra::SetBackColor},
};

QString knownKeys() {
    QStringList keys;
    for (const ColourKey& k : colourKeys) {
        keys << QString::fromLatin1(k.key);
    }
    return keys.join(QStringLiteral(", "));
}

} // namespace

ClockBus::ClockBus(QWidget& window, usrGlimmra& display, KeyScheme& keys,
                   std::function<void()> banner)
    : glimmradbus::ProgramObject(window), display_(display), keys_(keys),
      banner_(std::move(banner)) {
    qDBusRegisterMetaType<QMap<QString, int>>();
}

void ClockBus::SetColors(const QMap<QString, int>& colours) {
    if (colours.isEmpty()) {
        glimmradbus::replyError(
            *this,
            QStringLiteral("Es wurde keine Farbe angegeben; bekannt sind %1.").arg(knownKeys()));
        return;
    }
    // Everything is checked before anything is set.
    std::vector<std::pair<const ColourKey*, std::int16_t>> changes;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        const ColourKey* found = nullptr;
        for (const ColourKey& k : colourKeys) {
            if (it.key() == QLatin1String(k.key)) {
                found = &k;
            }
        }
        if (!found) {
            glimmradbus::replyError(*this, QStringLiteral("Die Farbe „%1“ gibt es nicht; bekannt "
                                                          "sind %2.")
                                               .arg(it.key(), knownKeys()));
            return;
        }
        if (it.value() < 0 || it.value() > 15) {
            glimmradbus::replyError(*this, QStringLiteral("Die Farbnummer %1 für „%2“ liegt nicht "
                                                          "zwischen 0 und 15.")
                                               .arg(it.value())
                                               .arg(it.key()));
            return;
        }
        changes.emplace_back(found, static_cast<std::int16_t>(it.value()));
    }
    // Where F2 to F6 would have stepped to: the next key press steps on from here.
    for (const auto& [key, index] : changes) {
        keys_.*(key->index) = index;
        (display_.*(key->set))(platform::paletteColor(index));
    }
}

void ClockBus::SetShape(int shape) {
    if (shape < 0 || shape > 3) {
        glimmradbus::replyError(*this, QStringLiteral("Die Form %1 gibt es nicht; erlaubt sind 0 "
                                                      "(Rechteck), 1 (Quadrat), 2 (Oval) und 3 "
                                                      "(Kreis).")
                                           .arg(shape));
        return;
    }
    keys_.shapeIndex = static_cast<std::int16_t>(shape);
    display_.SetShape(shape);
}

void ClockBus::ShowBanner() {
    if (banner_) {
        banner_();
    }
}

} // namespace clockkeys
