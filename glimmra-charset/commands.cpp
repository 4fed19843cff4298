#include "commands.h"

#include "codepoints.h"
#include "export_bdf.h"
#include "export_c.h"
#include "files.h"
#include "font_import.h"
#include "platform/codepage.h"
#include "sheet.h"
#include "show.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <optional>

#ifndef GLIMMRA_VERSION
#error "GLIMMRA_VERSION must be the project's version"
#endif

namespace charsettool {

namespace {

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
const QString program = QStringLiteral("glimmra-charset");

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Zeigt diese Hilfe an.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Zeigt die Versionsnummer an.")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("import, export: die Datei, die geschrieben wird."),
                              QStringLiteral("DATEI")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("import: die Größe der Schrift in Pixeln (nötig bei "
                                           "TrueType, wählt bei Bitmap-Schriften die Größe)."),
                            QStringLiteral("PIXEL")};
    QCommandLineOption baseline{QStringLiteral("baseline"),
                                QStringLiteral("import: die Reihe 0 bis 7, die auf der Grundlinie "
                                               "der Schrift sitzt (sonst 6)."),
                                QStringLiteral("REIHE")};
    QCommandLineOption crop{QStringLiteral("crop"),
                            QStringLiteral("import: schneidet Zeichen zu, die nicht in 6 × 8 LEDs "
                                           "passen, statt sie abzulehnen.")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("export: c (C-Header), bdf (BDF-Schrift) oder png "
                                             "(Bild der 256 Zeichen)."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption order{QStringLiteral("order"),
                             QStringLiteral("export c: rows (ein Byte je Reihe, 8 je Zeichen, "
                                            "so ohne Angabe) oder columns (ein Byte je Spalte, "
                                            "6 je Zeichen)."),
                             QStringLiteral("FOLGE")};
    QCommandLineOption msb{QStringLiteral("msb"),
                           QStringLiteral("export c: first (das höchste Bit ist die erste LED, so "
                                          "ohne Angabe) oder last (die letzte)."),
                           QStringLiteral("LAGE")};
    QCommandLineOption name{QStringLiteral("name"),
                            QStringLiteral("export c, bdf: der Name des Arrays oder der Schrift "
                                           "(sonst aus dem Dateinamen)."),
                            QStringLiteral("NAME")};
    QCommandLineOption scale{QStringLiteral("scale"),
                             QStringLiteral("export png: Pixel je LED, 1 bis 32 (sonst 4)."),
                             QStringLiteral("PIXEL")};

    QList<QCommandLineOption> all() const {
        return {help, version, output, size, baseline, crop, format, order, msb, name, scale};
    }
};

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

// A message about a wrong call, with the hint where to read more.
int usage(QTextStream& err, const QString& message) {
    err << program << ": " << message << '\n'
        << QStringLiteral("Mehr mit „glimmra-charset --help“.") << '\n';
    return exitUsage;
}

int fail(QTextStream& err, const QString& message) {
    err << program << ": " << message << '\n';
    return exitFailed;
}

// A whole number in [low, high] from an option, or a message saying what is wrong.
std::optional<int> numberOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                                int low, int high, QString& error) {
    const QString text = parser.value(option);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high) {
        error = QStringLiteral("--%1 erwartet eine ganze Zahl von %2 bis %3, nicht „%4“.")
                    .arg(option.names().constLast())
                    .arg(low)
                    .arg(high)
                    .arg(text);
        return std::nullopt;
    }
    return value;
}

int check(const QString& path, QTextStream& out, QTextStream& err) {
    glimmra::Charset set;
    if (const QString error = readCharsetFile(path, set); !error.isEmpty()) {
        return fail(err, error);
    }
    out << QStringLiteral("„%1“ ist ein gültiger Zeichensatz.").arg(path) << '\n';
    return 0;
}

int show(const QString& path, const std::optional<QString>& text, QTextStream& out,
         QTextStream& err) {
    glimmra::Charset set;
    if (const QString error = readCharsetFile(path, set); !error.isEmpty()) {
        return fail(err, error);
    }
    QByteArray codes;
    if (!text) {
        for (int code = 0; code < glimmra::glyphCount; ++code) {
            codes += static_cast<char>(code);
        }
    } else {
        for (const char32_t ch : text->toUcs4()) {
            const std::optional<unsigned char> code = platform::unicodeToCp1252(ch);
            if (!code) {
                err << program << ": "
                    << QStringLiteral("„%1“ hat keinen Code in Windows-1252 und wird als „?“ "
                                      "gezeigt.")
                           .arg(QString::fromUcs4(&ch, 1))
                    << '\n';
            }
            codes += static_cast<char>(code.value_or('?'));
        }
    }
    out << showGlyphs(set, codes);
    return 0;
}

int import(const QString& font, const QString& output, const ImportOptions& options,
           QTextStream& out, QTextStream& err) {
    const ImportResult result = importFont(font, options);
    if (!result.ok) {
        return fail(err, result.error);
    }
    for (const GlyphNote& note : result.refused) {
        err << program << ": "
            << QStringLiteral("Zeichen %1 passt nicht in 6 × 8 LEDs (ragt %2 hinaus) und behält "
                              "das eingebaute Zeichen.")
                   .arg(describeCode(note.code), describeOverflow(note.overflow))
            << '\n';
    }
    for (const GlyphNote& note : result.cropped) {
        err << program << ": "
            << QStringLiteral("Zeichen %1 ragt %2 hinaus und wurde abgeschnitten.")
                   .arg(describeCode(note.code), describeOverflow(note.overflow))
            << '\n';
    }
    if (const QString error = writeFileAtomically(output, result.set.serialize());
        !error.isEmpty()) {
        return fail(err, error);
    }
    out << QStringLiteral("„%1“: %2 von 256 Zeichen aus der Schrift übernommen")
               .arg(output)
               .arg(result.taken);
    if (!result.cropped.empty()) {
        out << QStringLiteral(", %1 davon abgeschnitten").arg(result.cropped.size());
    }
    out << ".\n";
    if (result.missing > 0) {
        out << QStringLiteral("%1 Zeichen fehlen in der Schrift und behalten das eingebaute "
                              "Zeichen.")
                   .arg(result.missing)
            << '\n';
    }
    if (!result.refused.empty()) {
        out << QStringLiteral("%1 Zeichen passen nicht in 6 × 8 LEDs und behalten das eingebaute "
                              "Zeichen (--crop schneidet sie zu).")
                   .arg(result.refused.size())
            << '\n';
    }
    return 0;
}

} // namespace

bool needsGui(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--format=png") ||
            (arguments[i] == QStringLiteral("--format") && i + 1 < arguments.size() &&
             arguments[i + 1] == QStringLiteral("png"))) {
            return true;
        }
    }
    return false;
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const Options o;
    QCommandLineParser parser;
    parser.addOptions(o.all());
    parser.addPositionalArgument(QStringLiteral("befehl"), QStringLiteral("check, show, import "
                                                                          "oder export"));
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            return usage(
                err, QStringLiteral("Unbekannte Option „%1%2“.")
                         .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        return usage(err, parser.errorText());
    }
    if (parser.isSet(o.help)) {
        out << helpText(o);
        return 0;
    }
    if (parser.isSet(o.version)) {
        out << program << ' ' << QStringLiteral(GLIMMRA_VERSION) << '\n';
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        return usage(err, QStringLiteral("Es fehlt ein Befehl: check, show, import oder export."));
    }
    const QString command = args.constFirst();

    // Each option belongs to some commands; one given to another is a mistake, not a no-op.
    const auto allowOnly = [&](const QList<const QCommandLineOption*>& allowed,
                               const QString& context) -> QString {
        for (const QCommandLineOption& option : o.all()) {
            if (!parser.isSet(option)) {
                continue;
            }
            const bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const auto* a) {
                return a->names() == option.names();
            });
            if (!ok) {
                return QStringLiteral("Die Option --%1 gilt nicht für %2.")
                    .arg(option.names().constLast(), context);
            }
        }
        return {};
    };

    if (command == QStringLiteral("check")) {
        if (const QString e = allowOnly({}, command); !e.isEmpty()) {
            return usage(err, e);
        }
        if (args.size() != 2) {
            return usage(err, QStringLiteral("check erwartet genau eine Datei."));
        }
        return check(args[1], out, err);
    }
    if (command == QStringLiteral("show")) {
        if (const QString e = allowOnly({}, command); !e.isEmpty()) {
            return usage(err, e);
        }
        if (args.size() != 2 && args.size() != 3) {
            return usage(err, QStringLiteral("show erwartet eine Datei und höchstens einen Text."));
        }
        return show(args[1], args.size() == 3 ? std::optional(args[2]) : std::nullopt, out, err);
    }
    if (command == QStringLiteral("import")) {
        if (const QString e = allowOnly({&o.output, &o.size, &o.baseline, &o.crop}, command);
            !e.isEmpty()) {
            return usage(err, e);
        }
        if (args.size() != 2) {
            return usage(err, QStringLiteral("import erwartet genau eine Schrift."));
        }
        if (!parser.isSet(o.output)) {
            return usage(err, QStringLiteral("import braucht mit -o die Datei, die geschrieben "
                                             "wird."));
        }
        ImportOptions options;
        QString error;
        if (parser.isSet(o.size)) {
            const auto v = numberOption(parser, o.size, 1, 256, error);
            if (!v) {
                return usage(err, error);
            }
            options.pixelSize = *v;
        }
        if (parser.isSet(o.baseline)) {
            const auto v = numberOption(parser, o.baseline, 0, cellRows - 1, error);
            if (!v) {
                return usage(err, error);
            }
            options.baselineRow = *v;
        }
        options.crop = parser.isSet(o.crop);
        return import(args[1], parser.value(o.output), options, out, err);
    }
    if (command == QStringLiteral("export")) {
        if (args.size() != 2) {
            return usage(err, QStringLiteral("export erwartet genau eine Zeichensatz-Datei."));
        }
        if (!parser.isSet(o.format)) {
            return usage(err, QStringLiteral("export braucht --format c, bdf oder png."));
        }
        const QString format = parser.value(o.format);
        QList<const QCommandLineOption*> allowed{&o.output, &o.format};
        if (format == QStringLiteral("c")) {
            allowed << &o.order << &o.msb << &o.name;
        } else if (format == QStringLiteral("bdf")) {
            allowed << &o.name;
        } else if (format == QStringLiteral("png")) {
            allowed << &o.scale;
        } else {
            return usage(err,
                         QStringLiteral("Unbekanntes Format „%1“: c, bdf oder png.").arg(format));
        }
        if (const QString e = allowOnly(allowed, QStringLiteral("export --format ") + format);
            !e.isEmpty()) {
            return usage(err, e);
        }
        if (!parser.isSet(o.output)) {
            return usage(err, QStringLiteral("export braucht mit -o die Datei, die geschrieben "
                                             "wird."));
        }
        const QString input = args[1];
        const QString output = parser.value(o.output);
        const QString name = parser.isSet(o.name) ? parser.value(o.name) : identifierFrom(input);

        QByteArray bytes;
        if (format == QStringLiteral("c")) {
            CExportOptions options;
            options.sourceName = QFileInfo(input).fileName();
            options.name = name;
            if (!isCIdentifier(name)) {
                return usage(err, QStringLiteral("„%1“ ist kein Name, den C erlaubt (Buchstaben, "
                                                 "Ziffern, _, nicht zuerst eine Ziffer).")
                                      .arg(name));
            }
            if (parser.isSet(o.order)) {
                const QString v = parser.value(o.order);
                if (v != QStringLiteral("rows") && v != QStringLiteral("columns")) {
                    return usage(err, QStringLiteral("--order erwartet rows oder columns, nicht "
                                                     "„%1“.")
                                          .arg(v));
                }
                options.order = v == QStringLiteral("rows") ? CExportOptions::Order::Rows
                                                            : CExportOptions::Order::Columns;
            }
            if (parser.isSet(o.msb)) {
                const QString v = parser.value(o.msb);
                if (v != QStringLiteral("first") && v != QStringLiteral("last")) {
                    return usage(
                        err, QStringLiteral("--msb erwartet first oder last, nicht „%1“.").arg(v));
                }
                options.msbFirst = v == QStringLiteral("first");
            }
            glimmra::Charset set;
            if (const QString error = readCharsetFile(input, set); !error.isEmpty()) {
                return fail(err, error);
            }
            bytes = exportC(set, options);
        } else if (format == QStringLiteral("bdf")) {
            glimmra::Charset set;
            if (const QString error = readCharsetFile(input, set); !error.isEmpty()) {
                return fail(err, error);
            }
            bytes = exportBdf(set, name);
        } else {
            int scale = defaultSheetScale;
            if (parser.isSet(o.scale)) {
                QString error;
                const auto v = numberOption(parser, o.scale, 1, maxSheetScale, error);
                if (!v) {
                    return usage(err, error);
                }
                scale = *v;
            }
            if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
                return fail(err, QStringLiteral("Für --format png fehlt die grafische "
                                                "Anwendung."));
            }
            glimmra::Charset set;
            if (const QString error = readCharsetFile(input, set); !error.isEmpty()) {
                return fail(err, error);
            }
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!renderSheet(set, scale).save(&buffer, "PNG")) {
                return fail(err, QStringLiteral("Das Bild lässt sich nicht als PNG kodieren."));
            }
        }
        if (const QString error = writeFileAtomically(output, bytes); !error.isEmpty()) {
            return fail(err, error);
        }
        return 0;
    }
    return usage(
        err,
        QStringLiteral("Unbekannter Befehl „%1“: check, show, import oder export.").arg(command));
}

} // namespace charsettool
