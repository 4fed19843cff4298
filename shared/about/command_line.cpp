#include "command_line.h"

#include "about_info.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdio>

namespace about {

namespace {

// Qt's own options, read by QApplication from the same argv. They are known here only
// so that they are neither unknown options nor files; Qt's "-style=NAME" form works
// because single-dash words are read as long options.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption qtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"display", true},         {"geometry", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"widgetcount", false},
};

QString quoted(const QString& s) {
    return QStringLiteral("„%1“").arg(s);
}

QString usageLine(const CommandLineSyntax& syntax) {
    QString line = QStringLiteral("Aufruf: %1 [OPTION …]").arg(syntax.program);
    if (!syntax.fileName.isEmpty()) {
        line += QStringLiteral(" [%1]").arg(syntax.fileName);
    }
    return line;
}

QString helpText(const CommandLineSyntax& syntax) {
    // Two columns; a line break in the right one goes on under it.
    const auto row = [](const QString& left, QString right) {
        right.replace(u'\n', QStringLiteral("\n") + QString(18, u' '));
        return QStringLiteral("  %1  %2\n").arg(left, -14).arg(right);
    };
    QString text = usageLine(syntax) + u'\n' + syntax.summary + u'\n';
    if (!syntax.fileName.isEmpty()) {
        text += QStringLiteral("\nArgumente:\n") + row(syntax.fileName, syntax.fileHelp);
    }
    text +=
        QStringLiteral("\nOptionen:\n") +
        row(QStringLiteral("-h, --help"), QStringLiteral("Zeigt diese Hilfe an.")) +
        row(QStringLiteral("-v, --version"), QStringLiteral("Zeigt die Versionsnummer an.")) +
        QStringLiteral("  --snapshot BILD\n%1Speichert die Anzeige, sobald sie gezeigt ist, als "
                       "PNG-Bild\n%1und endet.\n")
            .arg(QString(18, u' '));
    if (!syntax.followHelp.isEmpty()) {
        QString help = syntax.followHelp;
        help.replace(u'\n', QStringLiteral("\n") + QString(18, u' '));
        text += QStringLiteral("  --follow DATEI\n%1%2\n").arg(QString(18, u' '), help);
    }
    // The LED options' names are longer than the left column: help under each.
    text += QStringLiteral("\nLED-Ausgabe:\n");
    for (const ledoutput::OptionSpec& o : ledoutput::optionSpecs) {
        QString help = QString::fromUtf8(o.help);
        help.replace(u'\n', QStringLiteral("\n") + QString(18, u' '));
        text +=
            QStringLiteral("  --%1 %2\n%3%4\n")
                .arg(QLatin1String(o.name), QLatin1String(o.valueName), QString(18, u' '), help);
    }
    text += QStringLiteral("\nDazu die Optionen jedes Qt-Programms, etwa -platform NAME "
                           "oder -style NAME.\nAuf dem D-Bus der Sitzung: org.example.glimmra.%1\n"
                           "Mehr in der Handbuchseite: man %1\n")
                .arg(syntax.program);
    return text;
}

// The parser's messages are English and no translator can be loaded before the
// application exists, so each kind is put into German here.
QString germanError(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // The parser gives the bare name; the message shows it as it was typed.
        const QString name = unknown.constFirst();
        QString typed = QStringLiteral("--") + name;
        for (const QString& a : arguments) {
            static const QRegularExpression dashes(QStringLiteral("^--?([^=]*)"));
            if (const QRegularExpressionMatch m = dashes.match(a);
                m.hasMatch() && m.captured(1) == name) {
                typed = m.captured(0);
                break;
            }
        }
        return QStringLiteral("Unbekannte Option %1.").arg(quoted(typed));
    }
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString error = parser.errorText();
    if (const QRegularExpressionMatch m = missing.match(error); m.hasMatch()) {
        return QStringLiteral("Nach %1 fehlt ein Wert.").arg(quoted(m.captured(1)));
    }
    if (const QRegularExpressionMatch m = unexpected.match(error); m.hasMatch()) {
        return QStringLiteral("Die Option %1 nimmt keinen Wert.").arg(quoted(m.captured(1)));
    }
    return QStringLiteral("Ungültiger Aufruf: %1").arg(error);
}

CommandLine failure(const CommandLineSyntax& syntax, const QString& message) {
    return {CommandLine::Action::Error,
            QStringLiteral("%1: %2\n%3\n„%1 --help“ zeigt alle Optionen.\n")
                .arg(syntax.program, message, usageLine(syntax)),
            {}};
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const CommandLineSyntax& syntax,
                             const QString& version) {
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -reverse), so no bundling of
    // one-letter options; -h and -v are names of their own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(showVersion);
    for (const QtOption& o : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        if (o.takesValue) {
            option.setValueName(QStringLiteral("WERT"));
        }
        parser.addOption(option);
    }
    for (const ledoutput::OptionSpec& o : ledoutput::optionSpecs) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(o.name), QString(),
                                            QString::fromLatin1(o.valueName)));
    }

    const QCommandLineOption snapshot(QStringLiteral("snapshot"), QString(),
                                      QStringLiteral("BILD"));
    parser.addOption(snapshot);
    const QCommandLineOption follow(QStringLiteral("follow"), QString(), QStringLiteral("DATEI"));
    if (!syntax.followHelp.isEmpty()) {
        parser.addOption(follow);
    }

    if (!parser.parse(arguments)) {
        return failure(syntax, germanError(parser, arguments));
    }
    if (parser.isSet(help)) {
        return {CommandLine::Action::Help, helpText(syntax), {}};
    }
    if (parser.isSet(showVersion)) {
        return {CommandLine::Action::Version,
                QStringLiteral("%1 %2\n").arg(syntax.program, version),
                {}};
    }
    const QStringList positional = parser.positionalArguments();
    const qsizetype allowed = syntax.fileName.isEmpty() ? 0 : 1;
    if (positional.size() > allowed) {
        return failure(
            syntax,
            QStringLiteral("Unerwartetes Argument %1.").arg(quoted(positional.at(allowed))));
    }
    if (!positional.isEmpty() && positional.constFirst().isEmpty()) {
        return failure(syntax, QStringLiteral("Der Dateiname ist leer."));
    }
    CommandLine line;
    if (!positional.isEmpty()) {
        line.file = positional.constFirst();
    }
    if (parser.isSet(snapshot)) {
        line.snapshot = parser.values(snapshot).constLast();
        if (line.snapshot.isEmpty()) {
            return failure(syntax, QStringLiteral("Der Dateiname des Bildes ist leer."));
        }
    }
    if (!syntax.followHelp.isEmpty() && parser.isSet(follow)) {
        line.follow = parser.values(follow).constLast();
        if (line.follow.isEmpty()) {
            return failure(syntax, QStringLiteral("Der Dateiname nach „--follow“ ist leer."));
        }
        if (!line.file.isEmpty()) {
            return failure(syntax, QStringLiteral("Eine Datei und „--follow“ zugleich gehen "
                                                  "nicht; bitte nur eines angeben."));
        }
    }
    for (const ledoutput::OptionSpec& o : ledoutput::optionSpecs) {
        if (const QString name = QString::fromLatin1(o.name); !o.field) {
            // One a controller: every one counts.
            line.led.outputs = parser.values(name);
        } else if (parser.isSet(name)) {
            // The last one counts, as with any option given twice.
            line.led.*o.field = parser.values(name).constLast();
        }
    }
    return line;
}

std::optional<int> readCommandLine(int argc, char** argv, const CommandLineSyntax& syntax,
                                   QString* file, ledoutput::Arguments* led, QString* snapshot,
                                   QString* follow) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine line = parseCommandLine(arguments, syntax, versionText(AboutInfo{}));
    switch (line.action) {
    case CommandLine::Action::Run:
        if (file) {
            *file = line.file;
        }
        if (led) {
            *led = line.led;
        }
        if (snapshot) {
            *snapshot = line.snapshot;
        }
        if (follow) {
            *follow = line.follow;
        }
        return std::nullopt;
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(line.text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Error:
        std::fputs(line.text.toLocal8Bit().constData(), stderr);
        return usageExitCode;
    }
    return usageExitCode;
}

} // namespace about
