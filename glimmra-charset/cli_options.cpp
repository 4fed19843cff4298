#include "cli_options.h"

#include <QStringList>

namespace charsettool {

Options::Options()
    : help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe an.")),
      version({QStringLiteral("v"), QStringLiteral("version")},
              QStringLiteral("Zeigt die Versionsnummer an.")),
      output({QStringLiteral("o"), QStringLiteral("output")},
             QStringLiteral("import, export: die Datei, die geschrieben wird; „-“ ist die "
                            "Standardausgabe."),
             QStringLiteral("DATEI")),
      size(QStringLiteral("size"),
           QStringLiteral("import: die Größe der Schrift in Pixeln (nötig bei "
                          "TrueType, wählt bei Bitmap-Schriften die Größe)."),
           QStringLiteral("PIXEL")),
      baseline(QStringLiteral("baseline"),
               QStringLiteral("import: die Reihe 0 bis 7, die auf der Grundlinie "
                              "der Schrift sitzt (sonst 6)."),
               QStringLiteral("REIHE")),
      crop(QStringLiteral("crop"),
           QStringLiteral("import: schneidet Zeichen zu, die nicht in 6 × 8 LEDs "
                          "passen, statt sie abzulehnen; Punkte und Akzente über einem "
                          "Zeichen bleiben, wo es geht.")),
      encoding(QStringLiteral("encoding"),
               QStringLiteral("import: die Kodierung der Codes einer BDF- oder PCF-Schrift, "
                              "etwa ISO-8859-15, Windows-1252 oder KOI8-R; sonst gilt die, die "
                              "die Schrift nennt, und nennt sie keine, Unicode."),
               QStringLiteral("NAME")),
      strict(QStringLiteral("strict"),
             QStringLiteral("import: endet mit 1 und schreibt nichts, wenn ein druckbares "
                            "Zeichen das eingebaute Zeichen behält.")),
      verbose(QStringLiteral("verbose"),
              QStringLiteral("import: nennt jeden Code, der das eingebaute Zeichen behält.")),
      format(QStringLiteral("format"),
             QStringLiteral("export: c (C-Header), bdf (BDF-Schrift) oder png "
                            "(Bild der 256 Zeichen)."),
             QStringLiteral("FORMAT")),
      order(QStringLiteral("order"),
            QStringLiteral("export c: rows (ein Byte je Reihe, 8 je Zeichen, "
                           "so ohne Angabe) oder columns (ein Byte je Spalte, "
                           "6 je Zeichen)."),
            QStringLiteral("FOLGE")),
      msb(QStringLiteral("msb"),
          QStringLiteral("export c: first (das höchste Bit ist die erste LED, so "
                         "ohne Angabe) oder last (die letzte)."),
          QStringLiteral("LAGE")),
      name(QStringLiteral("name"),
           QStringLiteral("export c, bdf: der Name des Arrays oder der Schrift "
                          "(sonst aus dem Dateinamen)."),
           QStringLiteral("NAME")),
      scale(QStringLiteral("scale"),
            QStringLiteral("export png: Pixel je LED, 1 bis 32 (sonst 4)."),
            QStringLiteral("PIXEL")) {}

QList<QCommandLineOption> Options::all() const {
    return {help,   version, output, size,  baseline, crop, encoding,
            strict, verbose, format, order, msb,      name, scale};
}

QString helpText(const Options& options) {
    QString text = QStringLiteral(
        "Aufruf: glimmra-charset BEFEHL [OPTIONEN]\n"
        "\n"
        "Prüft, zeigt und wandelt Zeichensätze der LED-Anzeige (Dateien wie QXCharSet.txt).\n"
        "\n"
        "Befehle:\n"
        "  check DATEI               prüft, ob DATEI ein gültiger Zeichensatz ist\n"
        "  show DATEI [TEXT]         zeigt die Zeichen von TEXT (sonst alle 256) im Terminal\n"
        "  import SCHRIFT -o DATEI   macht aus einer Schrift (BDF, PCF, PCF.gz, TrueType …)\n"
        "                            einen Zeichensatz\n"
        "  export DATEI --format c|bdf|png -o AUSGABE\n"
        "                            schreibt den Zeichensatz als C-Header, BDF-Schrift\n"
        "                            oder PNG-Bild\n"
        "\n"
        "Eine Datei oder Schrift „-“ ist die Standardeingabe, -o - die Standardausgabe.\n"
        "\n"
        "Optionen:\n");
    constexpr int indent = 24;
    constexpr int width = 79;
    const QString pad(indent, u' ');
    for (const QCommandLineOption& option : options.all()) {
        QStringList names;
        for (const QString& n : option.names()) {
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        }
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) {
            left += u' ' + option.valueName();
        }
        // Descriptions wrapped to fit a terminal of 80 columns.
        QString line = left.size() < indent ? left.leftJustified(indent) : left + u'\n' + pad;
        qsizetype lineStart = line.lastIndexOf(u'\n') + 1;
        bool first = true;
        for (const QString& word : option.description().split(u' ')) {
            if (!first && line.size() - lineStart + 1 + word.size() > width) {
                line += u'\n' + pad;
                lineStart = line.size() - indent;
                first = true;
            }
            line += (first ? QString() : QStringLiteral(" ")) + word;
            first = false;
        }
        text += line + u'\n';
    }
    text += QStringLiteral("\nRückgabewert: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf.\n");
    return text;
}

} // namespace charsettool
