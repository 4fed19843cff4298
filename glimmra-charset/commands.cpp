#include "commands.h"

#include "cli_options.h"
#include "codepoints.h"
#include "console_io.h"
#include "export_bdf.h"
#include "export_c.h"
#include "files.h"
#include "font_import.h"
#include "import_report.h"
#include "platform/codepage.h"
#include "sheet.h"
#include "show.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTextStream>
#include <algorithm>
#include <optional>

#ifndef GLIMMRA_SUITE_VERSION
#error "GLIMMRA_SUITE_VERSION must be the project's version"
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

// A call that would destroy one of its own inputs: a wrong call, with no hint needed.
int refuse(QTextStream& err, const QString& message) {
    err << program << ": " << message << '\n';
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
    QIODevice& in;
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

// The set of a file on the command line; "-" reads it from standard input.
QString readSet(const Call& c, const QString& path, glimmra::Charset& set) {
    if (!isStandardStream(path)) {
        return readCharsetFile(path, set);
    }
    QByteArray text;
    if (const QString e = readStream(c.in, glimmra::maxCharsetFileSize, text); !e.isEmpty()) {
        return e;
    }
    const glimmra::CharsetResult parsed = glimmra::Charset::parse(text, set);
    return parsed ? QString() : QStringLiteral("„%1“, %2").arg(inputName(path), parsed.error);
}

// Writes a result to -o; "-" is standard output, where the bytes alone go.
QString writeOutput(const Call& c, const QString& path, const QByteArray& bytes) {
    if (!isStandardStream(path)) {
        return writeFileAtomically(path, bytes);
    }
    c.out.flush();
    QIODevice* device = c.out.device();
    return device != nullptr ? writeStream(*device, bytes)
                             : QStringLiteral("Die Standardausgabe kann nicht geschrieben werden.");
}

// No command writes the format it reads, so an output that is its input, under whatever
// name (a link, another path), would only destroy it.
QString overwritesInput(const Call& c, const QString& input, const QString& output) {
    const std::optional<FileIdentity> source = identityOf(input, &c.in);
    if (!source || identityOf(output, c.out.device()) != source) {
        return {};
    }
    return QStringLiteral("Die Ausgabe „%1“ ist dieselbe Datei wie die Eingabe „%2“ und würde "
                          "sie ersetzen; wählen Sie mit -o eine andere Datei.")
        .arg(outputName(output), inputName(input));
}

int check(const Call& c) {
    if (const QString e = c.onlyAllowed({}, c.command()); !e.isEmpty()) {
        return usage(c.err, e);
    }
    if (c.args.size() != 2) {
        return usage(c.err, QStringLiteral("check erwartet genau eine Datei."));
    }
    const QString path = c.args[1];
    glimmra::Charset set;
    if (const QString error = readSet(c, path, set); !error.isEmpty()) {
        return fail(c.err, error);
    }
    c.out << QStringLiteral("„%1“ ist ein gültiger Zeichensatz.").arg(inputName(path)) << '\n';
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
    if (const QString error = readSet(c, c.args[1], set); !error.isEmpty()) {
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

// The set from a font on the command line; "-" reads it from standard input.
ImportResult importFrom(const Call& c, const QString& font, const ImportOptions& options) {
    if (!isStandardStream(font)) {
        return importFont(font, options);
    }
    QByteArray data;
    ImportResult failed;
    failed.error = readStream(c.in, maxFontFileSize, data);
    if (failed.error.isEmpty() && data.size() > maxFontFileSize) {
        failed.error = QStringLiteral("Die Schrift aus der Standardeingabe ist größer als 64 MiB "
                                      "und wird nicht gelesen.");
    }
    return failed.error.isEmpty() ? importFontData(data, inputName(font), options) : failed;
}

int import(const Call& c) {
    const Options& o = c.o;
    if (const QString e = c.onlyAllowed(
            {&o.output, &o.size, &o.baseline, &o.crop, &o.encoding, &o.strict, &o.verbose},
            c.command());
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
    if (c.parser.isSet(o.encoding)) {
        options.encoding = c.parser.value(o.encoding);
        if (options.encoding.isEmpty() ||
            !QStringEncoder(options.encoding.toLatin1().constData()).isValid()) {
            return usage(c.err, QStringLiteral("Die Kodierung „%1“ ist unbekannt (etwa "
                                               "ISO-8859-15, Windows-1252 oder KOI8-R).")
                                    .arg(options.encoding));
        }
    }

    const QString font = c.args[1];
    const QString output = c.parser.value(o.output);
    if (const QString e = overwritesInput(c, font, output); !e.isEmpty()) {
        return refuse(c.err, e);
    }
    const ImportResult result = importFrom(c, font, options);
    if (!result.ok) {
        return fail(c.err, result.error);
    }
    // With the set on standard output, the report goes with the messages.
    QTextStream& report = isStandardStream(output) ? c.err : c.out;
    const bool verbose = c.parser.isSet(o.verbose);
    if (c.parser.isSet(o.strict)) {
        const std::vector<int> fallbacks = result.fallbacks();
        const auto printable = std::count_if(fallbacks.begin(), fallbacks.end(), isPrintableCode);
        if (printable > 0) {
            reportGlyphs(result, verbose, c.err);
            reportCounts(result, output, report);
            const QString kept =
                printable == 1 ? QStringLiteral("1 druckbares Zeichen behält")
                               : QStringLiteral("%1 druckbare Zeichen behalten").arg(printable);
            return fail(c.err, QStringLiteral("--strict: %1 das eingebaute Zeichen; „%2“ wurde "
                                              "nicht geschrieben.")
                                   .arg(kept, outputName(output)));
        }
    }
    if (const QString e = writeOutput(c, output, result.set.serialize()); !e.isEmpty()) {
        return fail(c.err, e);
    }
    reportGlyphs(result, verbose, c.err);
    reportCounts(result, output, report);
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

// What an export writes, from its options.
struct ExportSettings {
    QString format;
    QString name; // of the C array or the BDF font
    CExportOptions c;
    int scale = defaultSheetScale;
};

// The helpers of an export answer 0 when the call may go on, else the exit code of the
// call, its message told.

// The command line's shape: one set, a known format, only that format's options, and -o.
int checkExportCall(const Call& c, QString& format) {
    const Options& o = c.o;
    if (c.args.size() != 2) {
        return usage(c.err, QStringLiteral("export erwartet genau eine Zeichensatz-Datei."));
    }
    if (!c.parser.isSet(o.format)) {
        return usage(c.err, QStringLiteral("export braucht --format c, bdf oder png."));
    }
    format = c.parser.value(o.format);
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
    return 0;
}

int readCOptions(const Call& c, const QString& input, ExportSettings& settings) {
    const Options& o = c.o;
    if (!isCIdentifier(settings.name)) {
        return usage(c.err, QStringLiteral("„%1“ ist kein Name, den C erlaubt (Buchstaben, "
                                           "Ziffern, _, nicht zuerst eine Ziffer).")
                                .arg(settings.name));
    }
    CExportOptions& cOptions = settings.c;
    cOptions.name = settings.name;
    cOptions.sourceName = isStandardStream(input) ? QString() : QFileInfo(input).fileName();
    QString error;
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
    return 0;
}

int readPngOptions(const Call& c, ExportSettings& settings) {
    if (c.parser.isSet(c.o.scale)) {
        QString error;
        const auto v = numberOption(c.parser, c.o.scale, 1, maxSheetScale, error);
        if (!v) {
            return usage(c.err, error);
        }
        settings.scale = *v;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return fail(c.err, QStringLiteral("Für --format png fehlt die grafische Anwendung."));
    }
    return 0;
}

// The bytes of the set in the chosen format; empty on success, else the message.
QString encodeSet(const glimmra::Charset& set, const ExportSettings& settings, QByteArray& bytes) {
    if (settings.format == QStringLiteral("c")) {
        bytes = exportC(set, settings.c);
    } else if (settings.format == QStringLiteral("bdf")) {
        bytes = exportBdf(set, settings.name);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!renderSheet(set, settings.scale).save(&buffer, "PNG")) {
            return QStringLiteral("Das Bild lässt sich nicht als PNG kodieren.");
        }
    }
    return {};
}

int exportSet(const Call& c) {
    const Options& o = c.o;
    ExportSettings settings;
    if (const int code = checkExportCall(c, settings.format); code != 0) {
        return code;
    }
    const QString input = c.args[1];
    settings.name = c.parser.isSet(o.name)    ? c.parser.value(o.name)
                    : isStandardStream(input) ? QStringLiteral("charset")
                                              : identifierFrom(input);

    // Every option is checked before the set is read, so a wrong call is told as such.
    if (settings.format == QStringLiteral("c")) {
        if (const int code = readCOptions(c, input, settings); code != 0) {
            return code;
        }
    } else if (settings.format == QStringLiteral("png")) {
        if (const int code = readPngOptions(c, settings); code != 0) {
            return code;
        }
    }

    const QString output = c.parser.value(o.output);
    if (const QString e = overwritesInput(c, input, output); !e.isEmpty()) {
        return refuse(c.err, e);
    }
    glimmra::Charset set;
    if (const QString e = readSet(c, input, set); !e.isEmpty()) {
        return fail(c.err, e);
    }
    QByteArray bytes;
    if (const QString e = encodeSet(set, settings, bytes); !e.isEmpty()) {
        return fail(c.err, e);
    }
    if (const QString e = writeOutput(c, output, bytes); !e.isEmpty()) {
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

int run(const QStringList& arguments, QIODevice& in, QTextStream& out, QTextStream& err) {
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
        out << program << ' ' << QStringLiteral(GLIMMRA_SUITE_VERSION) << '\n';
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        return usage(err, QStringLiteral("Es fehlt ein Befehl: check, show, import oder export."));
    }
    const Call call{parser, o, args, in, out, err};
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
