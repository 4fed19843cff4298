#include "led_options.h"

#include <QUrl>
#include <QUrlQuery>

namespace ledoutput {

namespace {

using glimmra::LedStream;
using Protocol = LedStream::Protocol;

QString quoted(const QString& s) {
    return QStringLiteral("„%1“").arg(s);
}

// A whole number from first to last, or nothing.
std::optional<int> wholeNumber(const QString& text, int first, int last) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < first || value > last) {
        return std::nullopt;
    }
    return value;
}

// What one value does to a mapping, or the German sentence why it cannot.
using Outcome = std::optional<QString>;

Outcome readLayout(const QString& text, glimmra::LedMapping& mapping) {
    if (text == QLatin1String("rows")) {
        mapping.layout = glimmra::LedLayout::Rows;
    } else if (text == QLatin1String("serpentine")) {
        mapping.layout = glimmra::LedLayout::Serpentine;
    } else {
        return QStringLiteral("Die Verkettung %1 gibt es nicht; erlaubt sind rows und serpentine.")
            .arg(quoted(text));
    }
    return std::nullopt;
}

Outcome readOrigin(const QString& text, glimmra::LedMapping& mapping) {
    static const std::pair<const char*, glimmra::LedOrigin> corners[] = {
        {"top-left", glimmra::LedOrigin::TopLeft},
        {"top-right", glimmra::LedOrigin::TopRight},
        {"bottom-left", glimmra::LedOrigin::BottomLeft},
        {"bottom-right", glimmra::LedOrigin::BottomRight},
    };
    const auto* corner = std::find_if(std::begin(corners), std::end(corners), [&](const auto& c) {
        return text == QLatin1String(c.first);
    });
    if (corner == std::end(corners)) {
        return QStringLiteral("Die Ecke %1 gibt es nicht; erlaubt sind top-left, top-right, "
                              "bottom-left und bottom-right.")
            .arg(quoted(text));
    }
    mapping.origin = corner->second;
    return std::nullopt;
}

Outcome readBrightness(const QString& text, glimmra::LedMapping& mapping) {
    const std::optional<int> brightness = wholeNumber(text, 0, 100);
    if (!brightness) {
        return QStringLiteral("Die Helligkeit %1 ist keine ganze Zahl von 0 bis 100.")
            .arg(quoted(text));
    }
    mapping.brightness = *brightness;
    return std::nullopt;
}

Outcome readGamma(const QString& text, glimmra::LedMapping& mapping) {
    bool ok = false;
    const double gamma = text.trimmed().toDouble(&ok);
    if (!ok || !(gamma >= 0.1 && gamma <= 5.0)) {
        return QStringLiteral("Das Gamma %1 ist keine Zahl von 0.1 bis 5.").arg(quoted(text));
    }
    mapping.gamma = gamma;
    return std::nullopt;
}

// X,Y,W,H in LEDs: a corner on or right of and below the first LED, a size of at least one.
Outcome readRegion(const QString& text, QRect& region) {
    const QStringList parts = text.split(u',');
    std::optional<int> v[4];
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        v[i] = wholeNumber(parts[i], i < 2 ? 0 : 1, 65535);
    }
    if (parts.size() != 4 || !v[0] || !v[1] || !v[2] || !v[3]) {
        return QStringLiteral("Der Ausschnitt %1 ist nicht X,Y,BREITE,HÖHE in LEDs (X und Y ab 0, "
                              "Breite und Höhe ab 1).")
            .arg(quoted(text));
    }
    region = QRect(*v[0], *v[1], *v[2], *v[3]);
    return std::nullopt;
}

const QString urlForms = QStringLiteral("ddp://RECHNER[:PORT], e131://RECHNER[:PORT]?universe=N "
                                        "oder artnet://RECHNER[:PORT]?universe=N");

// A number parameter of the URL, or why not.
Outcome readNumber(const QString& value, const QString& what, int first, int last, int& to) {
    const std::optional<int> n = wholeNumber(value, first, last);
    if (!n) {
        return QStringLiteral("%1 %2 liegt nicht zwischen %3 und %4.")
            .arg(what, quoted(value))
            .arg(first)
            .arg(last);
    }
    to = *n;
    return std::nullopt;
}

std::variant<LedStream::Target, QString> parseUrl(const QString& text,
                                                  const glimmra::LedMapping& mapping) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const auto bad = [&](const QString& why) {
        return QStringLiteral("Die LED-Ausgabe %1 %2; erwartet wird %3.")
            .arg(quoted(text), why, urlForms);
    };
    if (!url.isValid() || scheme.isEmpty()) {
        return bad(QStringLiteral("ist keine gültige Adresse"));
    }
    LedStream::Target target;
    target.mapping = mapping;
    if (scheme == QLatin1String("ddp")) {
        target.protocol = Protocol::Ddp;
    } else if (scheme == QLatin1String("e131")) {
        target.protocol = Protocol::E131;
    } else if (scheme == QLatin1String("artnet")) {
        target.protocol = Protocol::ArtNet;
        target.universe = 0; // Art-Net counts its port addresses from 0
    } else {
        return bad(QStringLiteral("nennt das unbekannte Protokoll %1").arg(quoted(url.scheme())));
    }
    if (url.host().isEmpty()) {
        return bad(QStringLiteral("nennt keinen Rechner"));
    }
    if (!url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != u'/') ||
        url.hasFragment()) {
        return bad(QStringLiteral("enthält mehr als Rechner und Port"));
    }
    if (url.port() == 0) {
        return bad(QStringLiteral("nennt den Port 0"));
    }
    target.host = url.host();
    target.port = url.port() > 0 ? static_cast<std::uint16_t>(url.port()) : 0;

    const bool e131 = target.protocol == Protocol::E131;
    const bool artnet = target.protocol == Protocol::ArtNet;
    const QUrlQuery query(url);
    QStringList seen;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (seen.contains(key)) {
            return bad(QStringLiteral("nennt die Angabe %1 zweimal").arg(quoted(key)));
        }
        seen << key;
        Outcome error;
        if (key == QLatin1String("universe") && e131) {
            error = readNumber(value, QStringLiteral("Das Universum"), glimmra::e131::firstUniverse,
                               glimmra::e131::lastUniverse, target.universe);
        } else if (key == QLatin1String("universe") && artnet) {
            error = readNumber(value, QStringLiteral("Das Universum"), 0,
                               glimmra::artnet::lastPortAddress, target.universe);
        } else if (key == QLatin1String("priority") && e131) {
            error = readNumber(value, QStringLiteral("Die Priorität"), 0,
                               glimmra::e131::maxPriority, target.priority);
        } else if (key == QLatin1String("sync") && e131) {
            error = readNumber(value, QStringLiteral("Das Sync-Universum"), 0,
                               glimmra::e131::lastUniverse, target.syncUniverse);
        } else if (key == QLatin1String("sync") && artnet) {
            error = readNumber(value, QStringLiteral("Die Angabe sync"), 0, 1, target.syncUniverse);
        } else if (key == QLatin1String("ttl") && e131) {
            error = readNumber(value, QStringLiteral("Die Reichweite ttl"), 1, 255,
                               target.multicastTtl);
        } else if (key == QLatin1String("region")) {
            error = readRegion(value, target.region);
        } else if (key == QLatin1String("layout")) {
            error = readLayout(value, target.mapping);
        } else if (key == QLatin1String("origin")) {
            error = readOrigin(value, target.mapping);
        } else if (key == QLatin1String("brightness")) {
            error = readBrightness(value, target.mapping);
        } else if (key == QLatin1String("gamma")) {
            error = readGamma(value, target.mapping);
        } else {
            return bad(QStringLiteral("enthält die unbekannte Angabe %1").arg(quoted(key)));
        }
        if (error) {
            return QStringLiteral("Die LED-Ausgabe %1: %2").arg(quoted(text), *error);
        }
    }
    return target;
}

} // namespace

std::variant<Settings, QString> parseArguments(const Arguments& arguments) {
    Settings settings;
    glimmra::LedMapping mapping;
    const std::pair<const QString*, Outcome (*)(const QString&, glimmra::LedMapping&)> options[] = {
        {&arguments.layout, &readLayout},
        {&arguments.origin, &readOrigin},
        {&arguments.brightness, &readBrightness},
        {&arguments.gamma, &readGamma},
    };
    for (const auto& [text, read] : options) {
        if (!text->isNull()) {
            if (const Outcome error = read(*text, mapping)) {
                return *error;
            }
        }
    }
    if (!arguments.rate.isNull()) {
        const std::optional<int> rate =
            wholeNumber(arguments.rate, LedStream::minRate, LedStream::maxRate);
        if (!rate) {
            return QStringLiteral("Die Bildrate %1 ist keine ganze Zahl von %2 bis %3.")
                .arg(quoted(arguments.rate))
                .arg(LedStream::minRate)
                .arg(LedStream::maxRate);
        }
        settings.rate = *rate;
    }
    if (arguments.outputs.isEmpty()) {
        return QStringLiteral("Die Optionen --led-layout, --led-origin, --led-brightness, "
                              "--led-rate und --led-gamma wirken nur mit --led-output URL.");
    }
    QStringList seen;
    for (const QString& text : arguments.outputs) {
        // The same controller twice would get every frame twice, and each half of a wall
        // its own URL: a repeated one is a slip.
        QUrl url(text);
        if (url.path() == u'/') {
            url.setPath(QString());
        }
        const QString same = url.toString(); // the scheme and host in small letters
        if (seen.contains(same)) {
            return QStringLiteral("Die LED-Ausgabe %1 ist zweimal angegeben.").arg(quoted(text));
        }
        seen << same;
        std::variant<LedStream::Target, QString> target = parseUrl(text, mapping);
        if (const QString* error = std::get_if<QString>(&target)) {
            return *error;
        }
        settings.targets.append(std::get<LedStream::Target>(target));
    }
    return settings;
}

} // namespace ledoutput
