#include "listen_options.h"

#include <QCommandLineParser>

namespace ledlisten {

namespace {

const QString usage =
    QStringLiteral("Aufruf: glimmra-led listen ddp[:PORT]|e131[:PORT] --columns N [OPTION …]\n");

const QString help =
    usage +
    QStringLiteral("Empfängt LED-Bilder, wie die Programme sie mit --led-output senden, und zeigt\n"
                   "jedes als Bild im Terminal: █ für eine leuchtende LED, · für eine dunkle.\n"
                   "\n"
                   "Optionen:\n"
                   "  -c, --columns N   LEDs je Zeile des Bildes (nötig).\n"
                   "  -u, --universe N  Das erste E1.31-Universum (Vorgabe 1).\n"
                   "  -n, --frames N    Endet nach N Bildern.\n"
                   "      --hex         Zeigt die Farben als RRGGBB statt des Bildes.\n"
                   "  -h, --help        Zeigt diese Hilfe an.\n"
                   "  -v, --version     Zeigt die Versionsnummer an.\n"
                   "\n"
                   "Ohne PORT gilt der Port des Protokolls: 4048 für DDP, 5568 für E1.31.\n"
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
    const QCommandLineOption hex(QStringLiteral("hex"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({columns, universe, frames, hex, helpOption, version});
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
                           ? QStringLiteral("Es fehlt das Protokoll: ddp[:PORT] oder e131[:PORT].")
                           : QStringLiteral("Unerwartetes Argument „%1“.").arg(words.at(2)));
    }
    const QStringList target = words.at(1).split(u':');
    if (target.size() > 2 ||
        (target.at(0) != QLatin1String("ddp") && target.at(0) != QLatin1String("e131"))) {
        return failure(QStringLiteral("„%1“ ist kein Protokoll; erlaubt sind ddp[:PORT] und "
                                      "e131[:PORT].")
                           .arg(words.at(1)));
    }
    o.e131 = target.at(0) == QLatin1String("e131");
    o.port = o.e131 ? 5568 : 4048;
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
    if (parser.isSet(universe) && !readNumber(parser.value(universe), 1, 63999, o.universe)) {
        return failure(QStringLiteral("Das Universum „%1“ ist keine Zahl von 1 bis 63999.")
                           .arg(parser.value(universe)));
    }
    if (parser.isSet(frames) && !readNumber(parser.value(frames), 1, 1 << 30, o.frames)) {
        return failure(
            QStringLiteral("Die Bilderzahl „%1“ ist keine Zahl ab 1.").arg(parser.value(frames)));
    }
    o.hex = parser.isSet(hex);
    return o;
}

} // namespace ledlisten
