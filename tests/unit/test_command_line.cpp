// The command line every program shares: help, version, Qt's own options, the file
// argument and the German messages for what is not understood.
#include "about/command_line.h"

#include <QtTest>

using about::CommandLine;
using Action = about::CommandLine::Action;

namespace {

const about::CommandLineSyntax withFile{
    QStringLiteral("tickertape"), QStringLiteral("Lässt Texte laufen."), QStringLiteral("DATEI"),
    QStringLiteral("Eine Textdatei,\nderen Zeilen laufen.")};
const about::CommandLineSyntax following{
    QStringLiteral("tickertape"), QStringLiteral("Lässt Texte laufen."), QStringLiteral("DATEI"),
    QStringLiteral("Eine Textdatei."), QStringLiteral("Verfolgt DATEI,\nauch „-“.")};
const about::CommandLineSyntax withoutFile{QStringLiteral("dotclock"),
                                           QStringLiteral("Zeigt die Zeit.")};

CommandLine parse(const about::CommandLineSyntax& syntax, const QStringList& args) {
    return about::parseCommandLine(QStringList{syntax.program} + args, syntax,
                                   QStringLiteral("4.5.6"));
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void arguments_data() {
        QTest::addColumn<bool>("takesFile");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("textHas");
        const int run = int(Action::Run), help = int(Action::Help), version = int(Action::Version),
                  error = int(Action::Error);

        QTest::newRow("nothing") << true << QStringList{} << run << ""
                                 << "";
        QTest::newRow("a file") << true << QStringList{"a.txt"} << run << "a.txt"
                                << "";
        QTest::newRow("a file after --") << true << QStringList{"--", "-x.txt"} << run << "-x.txt"
                                         << "";
        QTest::newRow("--help") << true << QStringList{"--help"} << help << ""
                                << "Zeigt diese Hilfe an.";
        QTest::newRow("-h") << false << QStringList{"-h"} << help << ""
                            << "Aufruf: dotclock";
        QTest::newRow("help with a file") << true << QStringList{"a.txt", "--help"} << help << ""
                                          << "Aufruf: tickertape";
        QTest::newRow("--version") << true << QStringList{"--version"} << version << ""
                                   << "tickertape 4.5.6\n";
        QTest::newRow("-v") << false << QStringList{"-v"} << version << ""
                            << "dotclock 4.5.6\n";

        // Qt's options go on to QApplication; their values are no files.
        QTest::newRow("-platform NAME")
            << true << QStringList{"-platform", "offscreen"} << run << ""
            << "";
        QTest::newRow("-style=NAME and a file")
            << true << QStringList{"-style=fusion", "a.txt"} << run << "a.txt"
            << "";
        QTest::newRow("--platform NAME FILE")
            << true << QStringList{"--platform", "xcb", "b.txt"} << run << "b.txt"
            << "";
        QTest::newRow("-reverse takes no value")
            << true << QStringList{"-reverse", "c.txt"} << run << "c.txt"
            << "";

        QTest::newRow("unknown long option") << true << QStringList{"--bogus"} << error << ""
                                             << "tickertape: Unbekannte Option „--bogus“.";
        QTest::newRow("unknown short option") << false << QStringList{"-x"} << error << ""
                                              << "dotclock: Unbekannte Option „-x“.";
        QTest::newRow("unknown option with a value")
            << false << QStringList{"--farbe=rot"} << error << ""
            << "Unbekannte Option „--farbe“.";
        QTest::newRow("an error beats --help")
            << false << QStringList{"--bogus", "--help"} << error << ""
            << "„--bogus“";
        QTest::newRow("value missing") << false << QStringList{"-platform"} << error << ""
                                       << "Nach „-platform“ fehlt ein Wert.";
        QTest::newRow("value not taken") << false << QStringList{"--help=ja"} << error << ""
                                         << "Die Option „--help“ nimmt keinen Wert.";
        QTest::newRow("a file where none is taken") << false << QStringList{"a.txt"} << error << ""
                                                    << "Unerwartetes Argument „a.txt“.";
        QTest::newRow("two files") << true << QStringList{"a.txt", "b.txt"} << error << ""
                                   << "Unerwartetes Argument „b.txt“.";
        QTest::newRow("an empty file name") << true << QStringList{""} << error << ""
                                            << "Der Dateiname ist leer.";
    }
    void arguments() {
        QFETCH(bool, takesFile);
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(QString, textHas);
        const CommandLine line = parse(takesFile ? withFile : withoutFile, args);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.file, file);
        QVERIFY2(line.text.contains(textHas), qPrintable(line.text));
        if (line.action == Action::Run) {
            QVERIFY(line.text.isEmpty());
        }
        if (line.action == Action::Error) {
            // The usage line and where to read on follow the message.
            QVERIFY2(line.text.contains(QStringLiteral("--help“ zeigt alle Optionen.")),
                     qPrintable(line.text));
        }
    }

    void follow_data() {
        QTest::addColumn<bool>("takesFollow");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("follow");
        QTest::addColumn<QString>("error");
        QTest::newRow("a file") << true << QStringList{"--follow", "log.txt"} << "log.txt"
                                << "";
        QTest::newRow("standard input") << true << QStringList{"--follow", "-"} << "-"
                                        << "";
        QTest::newRow("standard input after =") << true << QStringList{"--follow=-"} << "-"
                                                << "";
        QTest::newRow("twice: the last counts")
            << true << QStringList{"--follow", "a", "--follow", "b"} << "b"
            << "";
        QTest::newRow("with a file too") << true << QStringList{"--follow", "a", "b"} << ""
                                         << "zugleich gehen nicht";
        QTest::newRow("an empty name") << true << QStringList{"--follow", ""} << ""
                                       << "Der Dateiname nach „--follow“ ist leer.";
        QTest::newRow("no name") << true << QStringList{"--follow"} << ""
                                 << "fehlt ein Wert";
        QTest::newRow("where it is not taken") << false << QStringList{"--follow", "a"} << ""
                                               << "Unbekannte Option „--follow“";
    }
    void follow() {
        QFETCH(bool, takesFollow);
        QFETCH(QStringList, args);
        QFETCH(QString, follow);
        QFETCH(QString, error);
        const CommandLine line = parse(takesFollow ? following : withFile, args);
        QCOMPARE(line.follow, follow);
        QCOMPARE(line.action, error.isEmpty() ? Action::Run : Action::Error);
        QVERIFY2(line.text.contains(error), qPrintable(line.text));
        QVERIFY(line.file.isEmpty());
        // Its help only where it is taken.
        QCOMPARE(
            parse(takesFollow ? following : withFile, {QStringLiteral("-h")})
                .text.contains(QStringLiteral("  --follow DATEI\n                  "
                                              "Verfolgt DATEI,\n                  auch „-“.\n")),
            takesFollow);
    }

    void helpListsTheFileOnlyWhereOneIsTaken() {
        const QString file = parse(withFile, {QStringLiteral("-h")}).text;
        const QString none = parse(withoutFile, {QStringLiteral("-h")}).text;
        QVERIFY2(file.startsWith(QStringLiteral("Aufruf: tickertape [OPTION …] [DATEI]\n"
                                                "Lässt Texte laufen.\n")),
                 qPrintable(file));
        // A line break in the description goes on in the description's column.
        QVERIFY2(file.contains(QStringLiteral("  DATEI           Eine Textdatei,\n"
                                              "                  deren Zeilen laufen.\n")),
                 qPrintable(file));
        QVERIFY2(none.startsWith(QStringLiteral("Aufruf: dotclock [OPTION …]\n")),
                 qPrintable(none));
        QVERIFY(!none.contains(QStringLiteral("DATEI")));
        for (const QString& text : {file, none}) {
            QVERIFY(text.contains(QStringLiteral("  -h, --help      Zeigt diese Hilfe an.\n")));
            QVERIFY(
                text.contains(QStringLiteral("  -v, --version   Zeigt die Versionsnummer an.\n")));
            QVERIFY(text.endsWith(u'\n'));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
