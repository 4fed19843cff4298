// The tool and the files it is given: an output that is one of its inputs, under any
// name, is refused and the input kept; "-" is standard input, and with -o standard output.

#include "tool_fixture.h"
#include "tool_process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class CharsetToolStreams : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outputThatIsTheInput_data();
    void outputThatIsTheInput();
    void standardOutput_data();
    void standardOutput();
    void standardInput_data();
    void standardInput();
    void standardOutputThatFails();

private:
    tooltest::Run run(QStringList args, const QString& stdinFile = {});
    QString expand(QString text) const;

    QString program_ = qEnvironmentVariable("GLIMMRA_CHARSET");
    QTemporaryDir dir_;
    const QByteArray set_ = tooltest::randomSet().serialize();
    const QByteArray font_ =
        tooltest::bdfFont({{'A', tooltest::ringRows}, {0xE4, tooltest::barRows}}, "ISO10646-1");
};

void CharsetToolStreams::initTestCase() {
    QVERIFY2(QFileInfo(program_).isExecutable(), "GLIMMRA_CHARSET names the built program");
    QVERIFY(dir_.isValid());
    QVERIFY(tooltest::writeFile(expand("{set}"), set_));
    QVERIFY(tooltest::writeFile(expand("{bad}"), "QXCharSet 1\n\n65\n.###..\n#...#.\nx\n"));
    QVERIFY(tooltest::writeFile(expand("{font}"), font_));
}

QString CharsetToolStreams::expand(QString text) const {
    text.replace(QStringLiteral("{set}"), dir_.filePath(QStringLiteral("set.txt")));
    text.replace(QStringLiteral("{bad}"), dir_.filePath(QStringLiteral("bad.txt")));
    text.replace(QStringLiteral("{font}"), dir_.filePath(QStringLiteral("font.bdf")));
    text.replace(QStringLiteral("{out}"), dir_.filePath(QStringLiteral("out")));
    return text;
}

tooltest::Run CharsetToolStreams::run(QStringList args, const QString& stdinFile) {
    for (QString& a : args) {
        a = expand(a);
    }
    tooltest::RunSetup setup;
    setup.folder = dir_.path();
    setup.stdinFile = expand(stdinFile);
    return tooltest::runTool(program_, args, setup);
}

void CharsetToolStreams::outputThatIsTheInput_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");  // "in", or "-" with "in" on standard input
    QTest::addColumn<QString>("output"); // -o; "-" appends standard output to "in"
    QTest::addColumn<int>("exitCode");
    for (const char* command : {"import", "export"}) {
        const auto row = [command](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", command, name) << QString::fromLatin1(command);
        };
        row("the same name") << "in"
                             << "in" << 2;
        row("./ before it") << "in"
                            << "./in" << 2;
        row("the absolute path") << "in"
                                 << "{dir}/in" << 2;
        row("through a folder and back") << "in"
                                         << "sub/../in" << 2;
        row("a hard link") << "in"
                           << "hard" << 2;
        row("a symbolic link") << "in"
                               << "sym" << 2;
        row("a link to a link") << "in"
                                << "sym2" << 2;
        row("standard input is the output") << "-"
                                            << "in" << 2;
        row("standard output appends to the input") << "in"
                                                    << "-" << 2;
        row("another file") << "in"
                            << "copy" << 0;
        row("standard input, another file") << "-"
                                            << "copy" << 0;
    }
}

void CharsetToolStreams::outputThatIsTheInput() {
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QByteArray original = command == QStringLiteral("import") ? font_ : set_;
    QVERIFY(tooltest::writeFile(in, original));
    QVERIFY(tooltest::writeFile(dir.filePath(QStringLiteral("copy")), original));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QCOMPARE(::link(QFile::encodeName(in).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("hard"))).constData()),
             0);
    QVERIFY(QFile::link(QStringLiteral("in"), dir.filePath(QStringLiteral("sym"))));
    QVERIFY(QFile::link(QStringLiteral("sym"), dir.filePath(QStringLiteral("sym2"))));
    const ino_t inode = inodeOf(in);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    output.replace(QStringLiteral("{dir}"), dir.path());
    QStringList args{command, input};
    if (command == QStringLiteral("export")) {
        args << "--format"
             << "bdf";
    }
    args << "-o" << output;
    tooltest::RunSetup setup;
    setup.folder = dir.path();
    if (input == QStringLiteral("-")) {
        setup.stdinFile = in;
    }
    if (output == QStringLiteral("-")) {
        setup.stdoutFile = in;
        setup.stdoutAppends = true;
    }
    const tooltest::Run r = tooltest::runTool(program_, args, setup);
    QVERIFY2(r.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1: %2%3").arg(r.exitCode).arg(r.out, r.err)));
    // The input is still there as it was, under the same inode, beside the same files.
    QCOMPARE(tooltest::readFile(in), original);
    QCOMPARE(inodeOf(in), inode);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    if (exitCode == 2) {
        QVERIFY2(r.err.startsWith(QStringLiteral("glimmra-charset: Die Ausgabe „")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("ist dieselbe Datei wie die Eingabe")),
                 qPrintable(r.err));
        QCOMPARE(r.out, QString());
    } else {
        QVERIFY(tooltest::readFile(dir.filePath(QStringLiteral("copy"))) != original);
    }
}

void CharsetToolStreams::standardOutput_data() {
    QTest::addColumn<QStringList>("streamArgs");
    QTest::addColumn<QString>("stdinFile");
    QTest::addColumn<QStringList>("fileArgs");
    QTest::newRow("C header") << QStringList{"export", "{set}", "--format", "c", "-o", "-"} << ""
                              << QStringList{"export", "{set}", "--format", "c", "-o", "{out}"};
    QTest::newRow("BDF font") << QStringList{"export", "{set}", "--format", "bdf", "-o", "-"} << ""
                              << QStringList{"export", "{set}", "--format", "bdf", "-o", "{out}"};
    QTest::newRow("PNG sheet") << QStringList{"export", "{set}", "--format", "png", "-o", "-"} << ""
                               << QStringList{"export", "{set}", "--format", "png", "-o", "{out}"};
    QTest::newRow("imported set") << QStringList{"import", "{font}", "-o", "-"} << ""
                                  << QStringList{"import", "{font}", "-o", "{out}"};
    QTest::newRow("set in, BDF out")
        << QStringList{"export", "-", "--format", "bdf", "--name", "x", "-o", "-"} << "{set}"
        << QStringList{"export", "{set}", "--format", "bdf", "--name", "x", "-o", "{out}"};
    QTest::newRow("font in, set out") << QStringList{"import", "-", "-o", "-"} << "{font}"
                                      << QStringList{"import", "{font}", "-o", "{out}"};
}

void CharsetToolStreams::standardOutput() {
    QFETCH(QStringList, streamArgs);
    QFETCH(QString, stdinFile);
    QFETCH(QStringList, fileArgs);
    const tooltest::Run toFile = run(fileArgs);
    QVERIFY2(toFile.exitCode == 0, qPrintable(toFile.err));
    const QByteArray written = tooltest::readFile(expand("{out}"));
    QVERIFY(!written.isEmpty());

    const tooltest::Run streamed = run(streamArgs, stdinFile);
    QVERIFY2(streamed.exitCode == 0, qPrintable(streamed.err));
    // Standard output holds the result alone; no file named "-" appears.
    QCOMPARE(streamed.outBytes, written);
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("-"))));
    if (streamArgs.constFirst() == QStringLiteral("import")) {
        QCOMPARE(streamed.err, QStringLiteral("„Standardausgabe“: 2 von 256 Zeichen aus der "
                                              "Schrift übernommen.\n254 Zeichen fehlen in der "
                                              "Schrift und behalten das eingebaute Zeichen.\n"));
        QVERIFY(toFile.out.contains(QStringLiteral("2 von 256")));
    } else {
        QCOMPARE(streamed.err, QString());
    }
}

void CharsetToolStreams::standardInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stdinFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("check") << QStringList{"check", "-"} << "{set}" << 0
                           << "„Standardeingabe“ ist ein gültiger Zeichensatz.\n"
                           << "";
    QTest::newRow("check a bad set") << QStringList{"check", "-"} << "{bad}" << 1 << ""
                                     << "glimmra-charset: „Standardeingabe“, Zeile 6";
    QTest::newRow("show") << QStringList{"show", "-", "A"} << "{set}" << 0 << "65 A\n"
                          << "";
    QTest::newRow("not a font") << QStringList{"import", "-", "-o", "{out}"} << "{set}" << 1 << ""
                                << "glimmra-charset: „Standardeingabe“ ist keine lesbare Schrift";
    QTest::newRow("nothing") << QStringList{"check", "-"} << "/dev/null" << 1 << ""
                             << "glimmra-charset: „Standardeingabe“, ";
}

void CharsetToolStreams::standardInput() {
    QFETCH(QStringList, args);
    QFETCH(QString, stdinFile);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const tooltest::Run r = run(args, stdinFile);
    QVERIFY2(r.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1: %2%3").arg(r.exitCode).arg(r.out, r.err)));
    // Nothing where nothing is expected.
    QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
}

void CharsetToolStreams::standardOutputThatFails() {
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable()) {
        QSKIP("needs /dev/full");
    }
    tooltest::RunSetup setup;
    setup.folder = dir_.path();
    setup.stdoutFile = QStringLiteral("/dev/full");
    const tooltest::Run r =
        tooltest::runTool(program_, {"export", expand("{set}"), "--format", "c", "-o", "-"}, setup);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral(
                 "glimmra-charset: Die Standardausgabe kann nicht geschrieben werden: ")),
             qPrintable(r.err));
}

QTEST_GUILESS_MAIN(CharsetToolStreams)
#include "test_charset_tool_streams.moc"
