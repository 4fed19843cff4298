#include "commands.h"

#include "cli_options.h"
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

// One command line, parsed: what each command needs to read its options and answer.
struct Call {
    const QCommandLineParser& parser;
    const Options& o;
    const QStringList& args; // the positional arguments, the command first
    QTextStream& out;
    QTextStream& err;

    QString command() const { return args.constFirst(); }

    // Each option belongs to some commands; one given to another is a mistake, not a no-op.
    QString onlyAllowed(const QList<const QCommandLineOption*>& allowed,
                        const QString& context) const {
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
    }
};

int check(const Call& c) {
    if (const QString e = c.onlyAllowed({}, c.command()); !e.isEmpty()) {
        return usage(c.err, e);
    }
    if (c.args.size() != 2) {
        return usage(c.err, QStringLiteral("check erwartet genau eine Datei."));
    }
    const QString path = c.args[1];
    glimmra::Charset set;
    if (const QString error = readCharsetFile(path, set); !error.isEmpty()) {
        return fail(c.err, error);
    }
    c.out << QStringLiteral("„%1“ ist ein gültiger Zeichensatz.").arg(path) << '\n';
    return 0;
}

int show(const Call& c) {
    if (const QString e = c.onlyAllowed({}, c.command()); !e.isEmpty()) {
        return usage(c.err, e);
    }
    if (c.args.size() != 2 && c.args.size() != 3) {
        return usage(c.err, QStringLiteral("show erwartet eine Datei und höchstens einen Text."));
    }
    glimmra::Charset set;
    if (const QString error = readCharsetFile(c.args[1], set); !error.isEmpty()) {
        return fail(c.err, error);
    }
    QByteArray codes;
    if (c.args.size() == 2) {
        for (int code = 0; code < glimmra::glyphCount; ++code) {
            codes += static_cast<char>(code);
        }
    } else {
        for (const char32_t ch : c.args[2].toUcs4()) {
            const std::optional<unsigned char> code = platform::unicodeToCp1252(ch);
            if (!code) {
                c.err << program << ": "
                      << QStringLiteral("„%1“ hat keinen Code in Windows-1252 und wird als „?“ "
                                        "gezeigt.")
                             .arg(QString::fromUcs4(&ch, 1))
                      << '\n';
            }
            codes += static_cast<char>(code.value_or('?'));
        }
    }
    c.out << showGlyphs(set, codes);
    return 0;
}

void reportImport(const ImportResult& result, const QString& output, QTextStream& out,
                  QTextStream& err) {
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
    out << QStringLiteral("„%1“: %2 von 256 Zeichen aus der Schrift übernommen")
               .arg(output)
               .arg(result.taken);
    if (!result.cropped.empty()) {
        out << QStringLiteral(", %1 davon abgeschnitten").arg(result.cropped.size());
    }
    out << ".\n";
    if (result.missing > 0) {
        out << (result.missing == 1
                    ? QStringLiteral("1 Zeichen fehlt in der Schrift und behält das eingebaute "
                                     "Zeichen.")
                    : QStringLiteral("%1 Zeichen fehlen in der Schrift und behalten das "
                                     "eingebaute Zeichen.")
                          .arg(result.missing))
            << '\n';
    }
    if (!result.refused.empty()) {
        out << (result.refused.size() == 1
                    ? QStringLiteral("1 Zeichen passt nicht in 6 × 8 LEDs und behält das "
                                     "eingebaute Zeichen (--crop schneidet es zu).")
                    : QStringLiteral("%1 Zeichen passen nicht in 6 × 8 LEDs und behalten das "
                                     "eingebaute Zeichen (--crop schneidet sie zu).")
                          .arg(result.refused.size()))
            << '\n';
    }
}

int import(const Call& c) {
    const Options& o = c.o;
    if (const QString e = c.onlyAllowed({&o.output, &o.size, &o.baseline, &o.crop}, c.command());
        !e.isEmpty()) {
        return usage(c.err, e);
    }
    if (c.args.size() != 2) {
        return usage(c.err, QStringLiteral("import erwartet genau eine Schrift."));
    }
    if (!c.parser.isSet(o.output)) {
        return usage(c.err,
                     QStringLiteral("import braucht mit -o die Datei, die geschrieben wird."));
    }
    ImportOptions options;
    QString error;
    if (c.parser.isSet(o.size)) {
        const auto v = numberOption(c.parser, o.size, 1, 256, error);
        if (!v) {
            return usage(c.err, error);
        }
        options.pixelSize = *v;
    }
    if (c.parser.isSet(o.baseline)) {
        const auto v = numberOption(c.parser, o.baseline, 0, cellRows - 1, error);
        if (!v) {
            return usage(c.err, error);
        }
        options.baselineRow = *v;
    }
    options.crop = c.parser.isSet(o.crop);

    const QString output = c.parser.value(o.output);
    const ImportResult result = importFont(c.args[1], options);
    if (!result.ok) {
        return fail(c.err, result.error);
    }
    if (const QString e = writeFileAtomically(output, result.set.serialize()); !e.isEmpty()) {
        return fail(c.err, e);
    }
    reportImport(result, output, c.out, c.err);
    return 0;
}

// One of the words an option allows, or a message naming them.
std::optional<QString> choiceOption(const Call& c, const QCommandLineOption& option,
                                    const QStringList& choices, QString& error) {
    const QString v = c.parser.value(option);
    if (!choices.contains(v)) {
        error = QStringLiteral("--%1 erwartet %2, nicht „%3“.")
                    .arg(option.names().constLast(), choices.join(QStringLiteral(" oder ")), v);
        return std::nullopt;
    }
    return v;
}

int exportSet(const Call& c) {
    const Options& o = c.o;
    if (c.args.size() != 2) {
        return usage(c.err, QStringLiteral("export erwartet genau eine Zeichensatz-Datei."));
    }
    if (!c.parser.isSet(o.format)) {
        return usage(c.err, QStringLiteral("export braucht --format c, bdf oder png."));
    }
    const QString format = c.parser.value(o.format);
    QList<const QCommandLineOption*> allowed{&o.output, &o.format};
    if (format == QStringLiteral("c")) {
        allowed << &o.order << &o.msb << &o.name;
    } else if (format == QStringLiteral("bdf")) {
        allowed << &o.name;
    } else if (format == QStringLiteral("png")) {
        allowed << &o.scale;
    } else {
        return usage(c.err,
                     QStringLiteral("Unbekanntes Format „%1“: c, bdf oder png.").arg(format));
    }
    if (const QString e = c.onlyAllowed(allowed, QStringLiteral("export --format ") + format);
        !e.isEmpty()) {
        return usage(c.err, e);
    }
    if (!c.parser.isSet(o.output)) {
        return usage(c.err,
                     QStringLiteral("export braucht mit -o die Datei, die geschrieben wird."));
    }
    const QString input = c.args[1];
    const QString name = c.parser.isSet(o.name) ? c.parser.value(o.name) : identifierFrom(input);

    // Every option is checked before the set is read, so a wrong call is told as such.
    CExportOptions cOptions;
    int scale = defaultSheetScale;
    QString error;
    if (format == QStringLiteral("c")) {
        if (!isCIdentifier(name)) {
            return usage(c.err, QStringLiteral("„%1“ ist kein Name, den C erlaubt (Buchstaben, "
                                               "Ziffern, _, nicht zuerst eine Ziffer).")
                                    .arg(name));
        }
        cOptions.name = name;
        cOptions.sourceName = QFileInfo(input).fileName();
        if (c.parser.isSet(o.order)) {
            const auto v = choiceOption(c, o.order, {"rows", "columns"}, error);
            if (!v) {
                return usage(c.err, error);
            }
            cOptions.order = *v == QStringLiteral("rows") ? CExportOptions::Order::Rows
                                                          : CExportOptions::Order::Columns;
        }
        if (c.parser.isSet(o.msb)) {
            const auto v = choiceOption(c, o.msb, {"first", "last"}, error);
            if (!v) {
                return usage(c.err, error);
            }
            cOptions.msbFirst = *v == QStringLiteral("first");
        }
    } else if (format == QStringLiteral("png")) {
        if (c.parser.isSet(o.scale)) {
            const auto v = numberOption(c.parser, o.scale, 1, maxSheetScale, error);
            if (!v) {
                return usage(c.err, error);
            }
            scale = *v;
        }
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            return fail(c.err, QStringLiteral("Für --format png fehlt die grafische Anwendung."));
        }
    }

    glimmra::Charset set;
    if (const QString e = readCharsetFile(input, set); !e.isEmpty()) {
        return fail(c.err, e);
    }
    QByteArray bytes;
    if (format == QStringLiteral("c")) {
        bytes = exportC(set, cOptions);
    } else if (format == QStringLiteral("bdf")) {
        bytes = exportBdf(set, name);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!renderSheet(set, scale).save(&buffer, "PNG")) {
            return fail(c.err, QStringLiteral("Das Bild lässt sich nicht als PNG kodieren."));
        }
    }
    if (const QString e = writeFileAtomically(c.parser.value(o.output), bytes); !e.isEmpty()) {
        return fail(c.err, e);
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
    const Call call{parser, o, args, out, err};
    const QString command = call.command();
    if (command == QStringLiteral("check")) {
        return check(call);
    }
    if (command == QStringLiteral("show")) {
        return show(call);
    }
    if (command == QStringLiteral("import")) {
        return import(call);
    }
    if (command == QStringLiteral("export")) {
        return exportSet(call);
    }
    return usage(
        err,
        QStringLiteral("Unbekannter Befehl „%1“: check, show, import oder export.").arg(command));
}

} // namespace charsettool
