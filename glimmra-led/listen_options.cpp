#include "listen_options.h"

#include <QCommandLineParser>
#include <QHostAddress>

#include <algorithm>

namespace ledlisten {

namespace {

const QString usage = QStringLiteral(
    "Aufruf: glimmra-led listen ddp[:PORT]|e131[:PORT]|artnet[:PORT] --columns N [OPTION …]\n");

const QString help =
    usage +
    QStringLiteral("Empfängt LED-Bilder, wie die Programme sie mit --led-output senden, und zeigt\n"
                   "jedes als Bild im Terminal: █ für eine leuchtende LED, · für eine dunkle.\n"
                   "\n"
                   "Optionen:\n"
                   "  -c, --columns N   LEDs je Zeile des Bildes (nötig).\n"
                   "  -u, --universe N  Das erste Universum: E1.31 1 bis 63999 (Vorgabe 1),\n"
                   "                    Art-Net die Port-Adresse 0 bis 32767 (Vorgabe 0).\n"
                   "  -n, --frames N    Endet nach N Bildern.\n"
                   "  -b, --bind ADRESSE\n"
                   "                    Empfängt an dieser Adresse (Vorgabe 127.0.0.1, nur\n"
                   "                    von diesem Rechner; 0.0.0.0 oder :: von überall).\n"
                   "      --max-leds N  Zeigt größere Bilder nur als eine Zeile\n"
                   "                    (Vorgabe 65536).\n"
                   "      --hex         Zeigt die Farben als RRGGBB statt des Bildes.\n"
                   "  -h, --help        Zeigt diese Hilfe an.\n"
                   "  -v, --version     Zeigt die Versionsnummer an.\n"
                   "\n"
                   "Ohne PORT gilt der Port des Protokolls: 4048 für DDP, 5568 für E1.31,\n"
                   "6454 für Art-Net. Ein Bild, das breiter ist als das Terminal, zeigt sich\n"
                   "als eine Zeile; Vorschau-Pakete (E1.31) zeigen sich nicht, und das Ende\n"
                   "eines Datenstroms meldet eine Zeile.\n"
                   "Mehr in der Handbuchseite: man glimmra-led\n");

ListenOptions failure(const QString& message) {
    ListenOptions o;
    o.action = ListenOptions::Action::Error;
    o.text = QStringLiteral("glimmra-led: %1\n%2„glimmra-led --help“ zeigt alle Optionen.\n")
                 .arg(message, usage);
    return o;
}

bool readNumber(const QString& text, int first, int last, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < first || v > last) {
        return false;
    }
    value = v;
    return true;
}

} // namespace

ListenOptions parseListenArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption columns({QStringLiteral("c"), QStringLiteral("columns")}, {},
                                     QStringLiteral("N"));
    const QCommandLineOption universe({QStringLiteral("u"), QStringLiteral("universe")}, {},
                                      QStringLiteral("N"));
    const QCommandLineOption frames({QStringLiteral("n"), QStringLiteral("frames")}, {},
                                    QStringLiteral("N"));
    const QCommandLineOption bind({QStringLiteral("b"), QStringLiteral("bind")}, {},
                                  QStringLiteral("ADRESSE"));
    const QCommandLineOption maxLeds(QStringLiteral("max-leds"), {}, QStringLiteral("N"));
    const QCommandLineOption hex(QStringLiteral("hex"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({columns, universe, frames, bind, maxLeds, hex, helpOption, version});
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            return failure(QStringLiteral("Unbekannte Option „%1“.")
                               .arg(parser.unknownOptionNames().constFirst()));
        }
        return failure(QStringLiteral("Einer Option fehlt ihr Wert."));
    }
    ListenOptions o;
    if (parser.isSet(helpOption)) {
        o.action = ListenOptions::Action::Help;
        o.text = help;
        return o;
    }
    if (parser.isSet(version)) {
        o.action = ListenOptions::Action::Version;
        o.text = QStringLiteral("glimmra-led %1\n").arg(QStringLiteral(GLIMMRA_SUITE_VERSION));
        return o;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty() || words.constFirst() != QLatin1String("listen")) {
        return failure(words.isEmpty()
                           ? QStringLiteral("Es fehlt der Befehl listen.")
                           : QStringLiteral("Unbekannter Befehl „%1“.").arg(words.constFirst()));
    }
    if (words.size() != 2) {
        return failure(words.size() < 2
                           ? QStringLiteral("Es fehlt das Protokoll: ddp[:PORT], e131[:PORT] "
                                            "oder artnet[:PORT].")
                           : QStringLiteral("Unerwartetes Argument „%1“.").arg(words.at(2)));
    }
    const QStringList target = words.at(1).split(u':');
    static const std::pair<const char*, std::pair<ListenOptions::Protocol, std::uint16_t>>
        protocols[] = {
            {"ddp", {ListenOptions::Protocol::Ddp, 4048}},
            {"e131", {ListenOptions::Protocol::E131, 5568}},
            {"artnet", {ListenOptions::Protocol::ArtNet, 6454}},
        };
    const auto* protocol =
        std::find_if(std::begin(protocols), std::end(protocols),
                     [&](const auto& p) { return target.at(0) == QLatin1String(p.first); });
    if (target.size() > 2 || protocol == std::end(protocols)) {
        return failure(QStringLiteral("„%1“ ist kein Protokoll; erlaubt sind ddp[:PORT], "
                                      "e131[:PORT] und artnet[:PORT].")
                           .arg(words.at(1)));
    }
    o.protocol = protocol->second.first;
    o.port = protocol->second.second;
    if (target.size() == 2) {
        int port = 0;
        if (!readNumber(target.at(1), 1, 65535, port)) {
            return failure(
                QStringLiteral("Der Port „%1“ ist keine Zahl von 1 bis 65535.").arg(target.at(1)));
        }
        o.port = static_cast<std::uint16_t>(port);
    }
    if (!parser.isSet(columns)) {
        return failure(QStringLiteral("Es fehlt --columns N, die LEDs je Zeile."));
    }
    if (!readNumber(parser.value(columns), 1, 65535, o.columns)) {
        return failure(QStringLiteral("Die Spaltenzahl „%1“ ist keine Zahl von 1 bis 65535.")
                           .arg(parser.value(columns)));
    }
    const bool artnet = o.protocol == ListenOptions::Protocol::ArtNet;
    o.universe = artnet ? 0 : 1;
    if (parser.isSet(universe) &&
        !readNumber(parser.value(universe), artnet ? 0 : 1, artnet ? 32767 : 63999, o.universe)) {
        return failure(QStringLiteral("Das Universum „%1“ ist keine Zahl von %2 bis %3.")
                           .arg(parser.value(universe))
                           .arg(artnet ? 0 : 1)
                           .arg(artnet ? 32767 : 63999));
    }
    if (parser.isSet(bind)) {
        o.bind = parser.value(bind);
        if (QHostAddress address; !address.setAddress(o.bind)) {
            return failure(QStringLiteral("„%1“ ist keine IP-Adresse, an der sich empfangen ließe.")
                               .arg(o.bind));
        }
    }
    if (parser.isSet(maxLeds) && !readNumber(parser.value(maxLeds), 1, 1 << 24, o.maxLeds)) {
        return failure(QStringLiteral("Die LED-Zahl „%1“ ist keine Zahl von 1 bis 16777216.")
                           .arg(parser.value(maxLeds)));
    }
    if (parser.isSet(frames) && !readNumber(parser.value(frames), 1, 1 << 30, o.frames)) {
        return failure(
            QStringLiteral("Die Bilderzahl „%1“ ist keine Zahl ab 1.").arg(parser.value(frames)));
    }
    o.hex = parser.isSet(hex);
    return o;
}

} // namespace ledlisten
