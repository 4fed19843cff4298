#include "led_options.h"

#include <QUrl>
#include <QUrlQuery>

namespace ledoutput {

namespace {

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

const QString urlForms =
    QStringLiteral("ddp://RECHNER[:PORT] oder e131://RECHNER[:PORT]?universe=N");

std::variant<Settings, QString> parseUrl(const QString& text, Settings settings) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const auto bad = [&](const QString& why) {
        return QStringLiteral("Die LED-Ausgabe %1 %2; erwartet wird %3.")
            .arg(quoted(text), why, urlForms);
    };
    if (!url.isValid() || scheme.isEmpty()) {
        return bad(QStringLiteral("ist keine gültige Adresse"));
    }
    if (scheme == QLatin1String("ddp")) {
        settings.protocol = glimmra::LedStream::Protocol::Ddp;
    } else if (scheme == QLatin1String("e131")) {
        settings.protocol = glimmra::LedStream::Protocol::E131;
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
    settings.host = url.host();
    settings.port = url.port() > 0 ? static_cast<std::uint16_t>(url.port()) : 0;

    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (settings.protocol != glimmra::LedStream::Protocol::E131 ||
            key != QLatin1String("universe")) {
            return bad(QStringLiteral("enthält die unbekannte Angabe %1").arg(quoted(key)));
        }
        const std::optional<int> universe =
            wholeNumber(value, glimmra::e131::firstUniverse, glimmra::e131::lastUniverse);
        if (!universe) {
            return QStringLiteral("Das Universum %1 liegt nicht zwischen %2 und %3.")
                .arg(quoted(value))
                .arg(glimmra::e131::firstUniverse)
                .arg(glimmra::e131::lastUniverse);
        }
        settings.universe = *universe;
    }
    return settings;
}

} // namespace

std::variant<Settings, QString> parseArguments(const Arguments& arguments) {
    Settings settings;
    if (!arguments.layout.isNull()) {
        if (arguments.layout == QLatin1String("rows")) {
            settings.mapping.layout = glimmra::LedLayout::Rows;
        } else if (arguments.layout == QLatin1String("serpentine")) {
            settings.mapping.layout = glimmra::LedLayout::Serpentine;
        } else {
            return QStringLiteral("Die Verkettung %1 gibt es nicht; erlaubt sind rows und "
                                  "serpentine.")
                .arg(quoted(arguments.layout));
        }
    }
    if (!arguments.origin.isNull()) {
        static const std::pair<const char*, glimmra::LedOrigin> corners[] = {
            {"top-left", glimmra::LedOrigin::TopLeft},
            {"top-right", glimmra::LedOrigin::TopRight},
            {"bottom-left", glimmra::LedOrigin::BottomLeft},
            {"bottom-right", glimmra::LedOrigin::BottomRight},
        };
        const auto* corner =
            std::find_if(std::begin(corners), std::end(corners),
                         [&](const auto& c) { return arguments.origin == QLatin1String(c.first); });
        if (corner == std::end(corners)) {
            return QStringLiteral("Die Ecke %1 gibt es nicht; erlaubt sind top-left, top-right, "
                                  "bottom-left und bottom-right.")
                .arg(quoted(arguments.origin));
        }
        settings.mapping.origin = corner->second;
    }
    if (!arguments.brightness.isNull()) {
        const std::optional<int> brightness = wholeNumber(arguments.brightness, 0, 100);
        if (!brightness) {
            return QStringLiteral("Die Helligkeit %1 ist keine ganze Zahl von 0 bis 100.")
                .arg(quoted(arguments.brightness));
        }
        settings.mapping.brightness = *brightness;
    }
    if (!arguments.rate.isNull()) {
        const std::optional<int> rate =
            wholeNumber(arguments.rate, glimmra::LedStream::minRate, glimmra::LedStream::maxRate);
        if (!rate) {
            return QStringLiteral("Die Bildrate %1 ist keine ganze Zahl von %2 bis %3.")
                .arg(quoted(arguments.rate))
                .arg(glimmra::LedStream::minRate)
                .arg(glimmra::LedStream::maxRate);
        }
        settings.rate = *rate;
    }
    if (!arguments.gamma.isNull()) {
        bool ok = false;
        const double gamma = arguments.gamma.trimmed().toDouble(&ok);
        if (!ok || !(gamma >= 0.1 && gamma <= 5.0)) {
            return QStringLiteral("Das Gamma %1 ist keine Zahl von 0.1 bis 5.")
                .arg(quoted(arguments.gamma));
        }
        settings.mapping.gamma = gamma;
    }
    if (arguments.output.isNull()) {
        return QStringLiteral("Die Optionen --led-layout, --led-origin, --led-brightness, "
                              "--led-rate und --led-gamma wirken nur mit --led-output URL.");
    }
    return parseUrl(arguments.output, settings);
}

} // namespace ledoutput
