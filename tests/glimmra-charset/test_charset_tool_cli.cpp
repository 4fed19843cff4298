// The built program as a user runs it: exit codes and messages, outputs left alone when
// something fails, no display needed but for the PNG sheet, the manual page and install.

#include "program_copy.h"
#include "tool_fixture.h"
#include "tool_process.h"
#include <Glimmra/charset.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString misc = QStringLiteral("/usr/share/fonts/X11/misc/");
const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

using tooltest::Run;

} // namespace

class CharsetToolCli : public QObject {
    Q_OBJECT

public:
    CharsetToolCli() { program_ = qEnvironmentVariable("GLIMMRA_CHARSET"); }

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void checkGivesTheEditorsMessage();
    void importReportsWhatItTookAndRefused();
    void importFallbacks_data();
    void importFallbacks();
    void failuresLeaveTheOutputAlone_data();
    void failuresLeaveTheOutputAlone();
    void writesAsTheEditorSaves_data();
    void writesAsTheEditorSaves();
    void fileSizeLimitIsAnError();
    void runsWithoutADisplay();
    void manualPageRenders();
    void installsBinaryAndManualPage();

private:
    // Runs the tool in the test's folder; {dir}, {good}, {bad}, {out} stand for files there.
    Run run(QStringList args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    QString expand(QString text) const;

    QString program_;
    QTemporaryDir dir_;
};

void CharsetToolCli::initTestCase() {
    QVERIFY2(QFileInfo(program_).isExecutable(), "GLIMMRA_CHARSET names the built program");
    QVERIFY(dir_.isValid());
    QVERIFY(tooltest::writeFile(expand("{good}"), tooltest::randomSet().serialize()));
    QVERIFY(tooltest::writeFile(expand("{bad}"), "QXCharSet 1\n\n65\n.###..\n#...#.\nx\n"));
    // A font that declares no charset, one with a glyph lacking its BITMAP, one with nothing
    // but such glyphs.
    QVERIFY(tooltest::writeFile(expand("{plain}"), tooltest::bdfFont({{'A', tooltest::ringRows},
                                                                      {164, tooltest::barRows}})));
    QVERIFY(tooltest::writeFile(
        expand("{damaged}"),
        tooltest::bdfFont({{'A', tooltest::ringRows}, {'B', {}}}, "ISO10646-1")));
    QVERIFY(tooltest::writeFile(expand("{broken}"),
                                tooltest::bdfFont({{'A', {}}, {'B', {}}}, "ISO10646-1")));
}

QString CharsetToolCli::expand(QString text) const {
    text.replace(QStringLiteral("{good}"), dir_.filePath(QStringLiteral("good.txt")));
    text.replace(QStringLiteral("{bad}"), dir_.filePath(QStringLiteral("bad.txt")));
    text.replace(QStringLiteral("{out}"), dir_.filePath(QStringLiteral("out")));
    for (const char* font : {"plain", "damaged", "broken"}) {
        text.replace(QStringLiteral("{%1}").arg(QLatin1StringView(font)),
                     dir_.filePath(QStringLiteral("%1.bdf").arg(QLatin1StringView(font))));
    }
    text.replace(QStringLiteral("{dir}"), dir_.path());
    return text;
}

Run CharsetToolCli::run(QStringList args, const QProcessEnvironment& env) {
    for (QString& a : args) {
        a = expand(a);
    }
    tooltest::RunSetup setup;
    setup.folder = dir_.path();
    setup.env = env;
    return tooltest::runTool(program_, args, setup);
}

void CharsetToolCli::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("version") << QStringList{"--version"} << 0 << "glimmra-charset 1.0.0\n"
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Zeigt diese Hilfe an."
                          << "";
    QTest::newRow("help names the version option")
        << QStringList{"-h"} << 0 << "Zeigt die Versionsnummer an."
        << "";
    QTest::newRow("unknown option") << QStringList{"check", "{good}", "--bogus"} << 2 << ""
                                    << "Unbekannte Option „--bogus“.";
    QTest::newRow("no command") << QStringList{} << 2 << ""
                                << "Es fehlt ein Befehl";
    QTest::newRow("unknown command") << QStringList{"convert", "{good}"} << 2 << ""
                                     << "Unbekannter Befehl „convert“";
    QTest::newRow("missing value") << QStringList{"import", "x", "--size"} << 2 << ""
                                   << "--size";
    QTest::newRow("option of another command")
        << QStringList{"check", "{good}", "--crop"} << 2 << ""
        << "Die Option --crop gilt nicht für check.";
    QTest::newRow("option of another format")
        << QStringList{"export", "{good}", "--format", "bdf", "--order", "rows", "-o", "{out}"} << 2
        << ""
        << "Die Option --order gilt nicht für export --format bdf.";
    QTest::newRow("unknown format")
        << QStringList{"export", "{good}", "--format", "gif", "-o", "{out}"} << 2 << ""
        << "Unbekanntes Format „gif“";
    QTest::newRow("import without output") << QStringList{"import", misc + "5x7.pcf.gz"} << 2 << ""
                                           << "import braucht mit -o";
    QTest::newRow("baseline out of range")
        << QStringList{"import", misc + "5x7.pcf.gz", "--baseline", "8", "-o", "{out}"} << 2 << ""
        << "--baseline erwartet eine ganze Zahl von 0 bis 7, nicht „8“.";
    QTest::newRow("size not a number")
        << QStringList{"import", dejaVu, "--size", "acht", "-o", "{out}"} << 2 << ""
        << "--size erwartet eine ganze Zahl";
    QTest::newRow("order misspelt")
        << QStringList{"export", "{good}", "--format", "c", "--order", "row", "-o", "{out}"} << 2
        << ""
        << "--order erwartet rows oder columns, nicht „row“.";
    QTest::newRow("msb misspelt") << QStringList{"export", "{good}", "--format", "c",
                                                 "--msb",  "high",   "-o",       "{out}"}
                                  << 2 << ""
                                  << "--msb erwartet first oder last";
    QTest::newRow("name not for C")
        << QStringList{"export", "{good}", "--format", "c", "--name", "7seg", "-o", "{out}"} << 2
        << ""
        << "„7seg“ ist kein Name, den C erlaubt";
    QTest::newRow("help on standard streams")
        << QStringList{"--help"} << 0 << "Eine Datei oder Schrift „-“ ist die Standardeingabe"
        << "";
    QTest::newRow("unknown encoding")
        << QStringList{"import", "{plain}", "--encoding", "KOI9", "-o", "{out}"} << 2 << ""
        << "Die Kodierung „KOI9“ ist unbekannt";
    QTest::newRow("encoding of a scalable font")
        << QStringList{"import", dejaVu, "--size", "8", "--encoding", "KOI8-R", "-o", "{out}"} << 1
        << ""
        << "keine BDF- oder PCF-Schrift";
    QTest::newRow("encoding is for import")
        << QStringList{"export", "{good}", "--format", "c", "--encoding", "KOI8-R", "-o", "{out}"}
        << 2 << ""
        << "Die Option --encoding gilt nicht für export --format c.";
    QTest::newRow("strict is for import") << QStringList{"check", "{good}", "--strict"} << 2 << ""
                                          << "Die Option --strict gilt nicht für check.";
    QTest::newRow("scale too large")
        << QStringList{"export", "{good}", "--format", "png", "--scale", "33", "-o", "{out}"} << 2
        << ""
        << "--scale erwartet eine ganze Zahl von 1 bis 32";
    QTest::newRow("check valid") << QStringList{"check", "{good}"} << 0
                                 << "ist ein gültiger Zeichensatz."
                                 << "";
    QTest::newRow("check missing") << QStringList{"check", "{dir}/none.txt"} << 1 << ""
                                   << "wurde nicht gefunden.";
    QTest::newRow("check a folder") << QStringList{"check", "{dir}"} << 1 << ""
                                    << "Das ist ein Ordner, keine gewöhnliche Datei.";
    QTest::newRow("output folder missing")
        << QStringList{"import", misc + "5x7.pcf.gz", "-o", "{dir}/no/set.txt"} << 1 << ""
        << "Die Datei „{dir}/no/set.txt“ kann nicht geschrieben werden: Den Ordner";
    QTest::newRow("output is a folder")
        << QStringList{"export", "{good}", "--format", "bdf", "-o", "{dir}"} << 1 << ""
        << "Das ist ein Ordner, keine gewöhnliche Datei.";
    QTest::newRow("show text") << QStringList{"show", "{good}", "Aä€"} << 0
                               << "65 A    228 ä   128 €\n"
                               << "";
    QTest::newRow("show text the code page lacks")
        << QStringList{"show", "{good}", "A→"} << 0 << "65 A    63 ?\n"
        << "„→“ hat keinen Code in Windows-1252";
    QTest::newRow("show all") << QStringList{"show", "{good}"} << 0 << "240 ð   241 ñ   242 ò"
                              << "";
}

void CharsetToolCli::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(args);
    QVERIFY2(r.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1: %2%3").arg(r.exitCode).arg(r.out, r.err)));
    QVERIFY2(r.out.contains(expand(out)), qPrintable(r.out));
    QVERIFY2(r.err.contains(expand(err)), qPrintable(r.err));
    if (err.isEmpty()) {
        QCOMPARE(r.err, QString());
    } else {
        QVERIFY2(r.err.startsWith(QStringLiteral("glimmra-charset: ")), qPrintable(r.err));
    }
}

void CharsetToolCli::checkGivesTheEditorsMessage() {
    const Run r = run({"check", "{bad}"});
    QCOMPARE(r.exitCode, 1);
    glimmra::Charset set;
    const QString editors = set.load(expand("{bad}")).error;
    QVERIFY(editors.contains(QStringLiteral("Zeile 6")));
    QCOMPARE(r.err, QStringLiteral("glimmra-charset: ") + editors + u'\n');
    QCOMPARE(r.out, QString());
}

void CharsetToolCli::importReportsWhatItTookAndRefused() {
    const Run bitmap = run({"import", misc + "5x8.pcf.gz", "-o", "{dir}/5x8.txt"});
    QCOMPARE(bitmap.exitCode, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^„.*5x8.txt“: \\d{3} von 256 Zeichen aus der "
                                               "Schrift übernommen.\n\\d+ Zeichen fehlen in der "
                                               "Schrift und behalten das eingebaute Zeichen.\n$"))
                 .match(bitmap.out)
                 .hasMatch(),
             qPrintable(bitmap.out));
    QCOMPARE(bitmap.err, QString());
    QVERIFY(run({"check", "{dir}/5x8.txt"}).exitCode == 0);

    // Never silently: each glyph that is left out or cut is named with its code.
    for (const bool crop : {false, true}) {
        QStringList args{"import", dejaVu, "--size", "8", "-o", "{dir}/dejavu.txt"};
        if (crop) {
            args << "--crop";
        }
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        const QStringList notes = r.err.trimmed().split(u'\n');
        QVERIFY(!notes.isEmpty() && !notes[0].isEmpty());
        const QRegularExpression note(
            crop ? QStringLiteral("^glimmra-charset: Zeichen \\d+ „.“ ragt .+ hinaus und wurde "
                                  "(abgeschnitten|um \\d Reihen? gestaucht( und "
                                  "abgeschnitten)?)\\.$")
                 : QStringLiteral("^glimmra-charset: Zeichen \\d+ „.“ passt nicht in 6 × 8 LEDs "
                                  "\\(ragt .+ hinaus\\) und behält das eingebaute Zeichen\\.$"));
        for (const QString& line : notes) {
            QVERIFY2(note.match(line).hasMatch(), qPrintable(line));
        }
        QVERIFY2(r.out.contains(crop ? QStringLiteral("%1 davon zugeschnitten").arg(notes.size())
                                     : QStringLiteral("%1 Zeichen passen nicht").arg(notes.size())),
                 qPrintable(r.out));
    }
}

void CharsetToolCli::importFallbacks_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // each line of it
    const QString five = misc + "5x7.pcf.gz";
    // Of 218 printable codes, the font has "A" and "¤" (its 164 read as Unicode).
    QTest::newRow("no charset: Unicode")
        << QStringList{"import", "{plain}", "-o", "{out}"} << 0 << "2 von 256 Zeichen"
        << "";
    QTest::newRow("told ISO-8859-15: 164 is the euro")
        << QStringList{"import", "{plain}", "--encoding", "ISO-8859-15", "-o", "{out}"} << 0
        << "2 von 256 Zeichen"
        << "";
    QTest::newRow("told KOI8-R: 164 is no code of ours")
        << QStringList{"import", "{plain}", "--encoding", "KOI8-R", "-o", "{out}"} << 0
        << "1 von 256 Zeichen"
        << "";
    QTest::newRow("strict, fallbacks")
        << QStringList{"import", "{plain}", "--strict", "-o", "{out}"} << 1 << "2 von 256"
        << "--strict: 216 druckbare Zeichen behalten das eingebaute Zeichen; „{out}“ wurde nicht "
           "geschrieben.";
    // The controls a font lacks are blank in the built-in set too.
    QTest::newRow("strict, only controls missing")
        << QStringList{"import", five, "--strict", "-o", "{out}"} << 0 << "219 von 256"
        << "";
    QTest::newRow("strict, glyphs refused")
        << QStringList{"import", dejaVu, "--size", "8", "--strict", "-o", "{out}"} << 1 << ""
        << "Zeichen \\d+ „.“ passt nicht|--strict: \\d+ druckbare Zeichen behalten";
    QTest::newRow("strict, glyphs cut")
        << QStringList{"import", dejaVu, "--size", "8", "--crop", "--strict", "-o", "{out}"} << 0
        << "davon zugeschnitten"
        << "Zeichen \\d+ „.“ ragt .* hinaus und wurde";
    QTest::newRow("verbose names every code")
        << QStringList{"import", "{plain}", "--verbose", "-o", "{out}"} << 0 << "254 Zeichen fehlen"
        << "Zeichen (\\d+|\\d+ „.“) fehlt in der Schrift und behält das eingebaute Zeichen\\.";
    QTest::newRow("damaged glyph named")
        << QStringList{"import", "{damaged}", "-o", "{out}"} << 0
        << "1 Zeichen lässt sich aus der Schrift nicht lesen"
        << "Zeichen 66 „B“ lässt sich aus der Schrift nicht lesen und behält das eingebaute "
           "Zeichen\\.";
    QTest::newRow("damaged glyph, strict")
        << QStringList{"import", "{damaged}", "--strict", "-o", "{out}"} << 1 << ""
        << "Zeichen 66 „B“ lässt sich|--strict: 217 druckbare";
    QTest::newRow("strict, nothing on standard output")
        << QStringList{"import", "{plain}", "--strict", "-o", "-"} << 1 << ""
        << "„Standardausgabe“: 2 von 256|254 Zeichen fehlen|--strict: 216 druckbare Zeichen "
           "behalten das eingebaute "
           "Zeichen; „Standardausgabe“ wurde nicht geschrieben\\.";
}

void CharsetToolCli::importFallbacks() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString output = expand("{out}");
    QFile::remove(output);
    const Run r = run(args);
    QVERIFY2(r.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1: %2%3").arg(r.exitCode).arg(r.out, r.err)));
    QVERIFY2(r.out.contains(out), qPrintable(r.out));
    // A failed import writes nothing; one that worked writes a set that checks.
    QCOMPARE(QFileInfo::exists(output), exitCode == 0 && args.contains("{out}"));
    if (exitCode == 0 && args.contains("{out}")) {
        QCOMPARE(run({"check", "{out}"}).exitCode, 0);
    }
    if (err.isEmpty()) {
        QCOMPARE(r.err, QString());
        return;
    }
    // Every message line is one of those expected, with the program's name first.
    const QRegularExpression line(QStringLiteral("^(glimmra-charset: )?(%1)").arg(expand(err)));
    const QStringList lines = r.err.trimmed().split(u'\n');
    for (const QString& l : lines) {
        QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    }
    QVERIFY(lines.size() >= err.count(u'|') + 1);
}

void CharsetToolCli::failuresLeaveTheOutputAlone_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    QTest::newRow("not a font") << QStringList{"import", "{good}", "-o", "{out}"}
                                << "keine lesbare Schrift";
    QTest::newRow("nothing fits") << QStringList{"import", dejaVu, "--size", "40", "-o", "{out}"}
                                  << "Kein Zeichen der Schrift";
    QTest::newRow("damaged font") << QStringList{"import", "{broken}", "-o", "{out}"}
                                  << "beschädigt";
    QTest::newRow("strict with fallbacks")
        << QStringList{"import", "{plain}", "--strict", "-o", "{out}"} << "--strict";
    QTest::newRow("C from a bad set")
        << QStringList{"export", "{bad}", "--format", "c", "-o", "{out}"} << "Zeile 6";
    QTest::newRow("BDF from a bad set")
        << QStringList{"export", "{bad}", "--format", "bdf", "-o", "{out}"} << "Zeile 6";
    QTest::newRow("PNG from a bad set")
        << QStringList{"export", "{bad}", "--format", "png", "-o", "{out}"} << "Zeile 6";
}

void CharsetToolCli::failuresLeaveTheOutputAlone() {
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    const QString out = expand("{out}");
    QVERIFY(tooltest::writeFile(out, "keep me"));
    const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    QCOMPARE(tooltest::readFile(out), QByteArray("keep me"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// The tool writes its output the one way the programs save: through no link that
// another user planted in a shared folder, and in place where a user may write the file
// but not the folder. Both need root, to hand a link or the run to another user.
void CharsetToolCli::writesAsTheEditorSaves_data() {
    QTest::addColumn<bool>("plantedLink"); // else: a read-only folder, run as nobody
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("link planted in a sticky shared folder")
        << true << 1 << "ist eine symbolische Verknüpfung, die ein anderer Benutzer";
    QTest::newRow("writable file in a read-only folder") << false << 0 << "";
}

void CharsetToolCli::writesAsTheEditorSaves() {
    QFETCH(bool, plantedLink);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    if (::geteuid() != 0) {
        QSKIP("needs root");
    }
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString input = dir.filePath(QStringLiteral("in.txt"));
    QVERIFY(tooltest::writeFile(input, tooltest::randomSet().serialize()));
    const QString target = dir.filePath(QStringLiteral("target.h"));
    QVERIFY(tooltest::writeFile(target, "keep me"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    QString output = folder + QStringLiteral("/out.h");
    QStringList command{QStringLiteral("export"),   input,
                        QStringLiteral("--format"), QStringLiteral("c"),
                        QStringLiteral("-o"),       output};
    QString program = program_;
    // Another user may not reach the build tree; he runs a copy of the tool.
    std::optional<testsupport::ProgramCopy> copy;
    if (plantedLink) {
        QVERIFY(QFile::link(target, output));
        QCOMPARE(::lchown(QFile::encodeName(output).constData(), testsupport::nobody,
                          testsupport::nobody),
                 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    } else {
        QVERIFY(tooltest::writeFile(output, "old"));
        QCOMPARE(::chmod(QFile::encodeName(output).constData(), 0666), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        copy.emplace(program_);
        QVERIFY2(copy->error().isEmpty(), qPrintable(copy->error()));
        const testsupport::Command asNobody = copy->asNobody(command);
        program = asNobody.program;
        command = asNobody.args;
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(program, command);
    QVERIFY(p.waitForFinished(60000));
    const QString errText = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(errText.contains(err), qPrintable(errText));
    QCOMPARE(tooltest::readFile(target), QByteArray("keep me"));
    if (!plantedLink) {
        QVERIFY(tooltest::readFile(output).contains("static const uint8_t"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"out.h"});
    }
}

// Under a file-size limit (ulimit -f) smaller than the output the tool reports it and
// leaves the old file, where the limit's signal would end it with no word.
void CharsetToolCli::fileSizeLimitIsAnError() {
    const QString input = expand("{dir}/set.txt");
    QVERIFY(tooltest::writeFile(input, tooltest::randomSet().serialize()));
    const QString output = expand("{dir}/big.h");
    QVERIFY(tooltest::writeFile(output, "keep me"));
    tooltest::RunSetup setup;
    setup.folder = dir_.path();
    const Run r = tooltest::runTool(QStringLiteral("prlimit"),
                                    {QStringLiteral("--fsize=8192"), program_,
                                     QStringLiteral("export"), input, QStringLiteral("--format"),
                                     QStringLiteral("c"), QStringLiteral("-o"), output},
                                    setup);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Die Datei wird zu groß.")), qPrintable(r.err));
    QCOMPARE(tooltest::readFile(output), QByteArray("keep me"));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("big.h*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("big.h")});
}

void CharsetToolCli::runsWithoutADisplay() {
    // With no display, a program that opened a window system connection would abort.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QCOMPARE(run({"check", "{good}"}, env).exitCode, 0);
    QCOMPARE(run({"show", "{good}", "A"}, env).exitCode, 0);
    const Run imported = run({"import", misc + "5x7.pcf.gz", "-o", "{dir}/5x7.txt"}, env);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QCOMPARE(run({"export", "{dir}/5x7.txt", "--format", "c", "-o", "{dir}/5x7.h"}, env).exitCode,
             0);
    QVERIFY(tooltest::readFile(expand("{dir}/5x7.h")).contains("static const uint8_t"));
    QCOMPARE(
        run({"export", "{dir}/5x7.txt", "--format", "bdf", "-o", "{dir}/5x7.bdf"}, env).exitCode,
        0);
    QVERIFY(tooltest::readFile(expand("{dir}/5x7.bdf")).startsWith("STARTFONT 2.1\n"));
    // Exported and imported again, the set is the same file.
    QCOMPARE(run({"import", "{dir}/5x7.bdf", "-o", "{dir}/again.txt"}, env).exitCode, 0);
    QCOMPARE(tooltest::readFile(expand("{dir}/again.txt")),
             tooltest::readFile(expand("{dir}/5x7.txt")));

    // The sheet draws offscreen, whatever platform was asked for, and says nothing.
    for (const int scale : {0, 2}) {
        QStringList args{"export", "{dir}/5x7.txt", "--format", "png", "-o", "{dir}/5x7.png"};
        if (scale > 0) {
            args << "--scale" << QString::number(scale);
        }
        const Run png = run(args, env);
        QVERIFY2(png.exitCode == 0, qPrintable(png.err));
        QCOMPARE(png.err, QString());
        const QImage sheet(expand("{dir}/5x7.png"));
        const int s = scale > 0 ? scale : 4;
        QCOMPARE(sheet.size(), QSize(96 * s, 128 * s));
    }
}

void CharsetToolCli::manualPageRenders() {
    const QString page = qEnvironmentVariable("GLIMMRA_CHARSET_MAN");
    QString text;
    // The page renders without a warning in a UTF-8 locale and in the plain C one.
    for (const char* locale : {"C", "C.UTF-8"}) {
        QProcess man;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        man.setProcessEnvironment(env);
        man.start(QStringLiteral("man"), {"--warnings", "-l", page});
        QVERIFY(man.waitForFinished(30000));
        QCOMPARE(man.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(man.readAllStandardError()), QString());
        text = QString::fromUtf8(man.readAllStandardOutput());
    }
    for (const char* heading : {"BEZEICHNUNG", "ÜBERSICHT", "BESCHREIBUNG", "BEFEHLE", "OPTIONEN",
                                "RÜCKGABEWERT", "BEISPIELE"}) {
        QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
    }
    QVERIFY(
        text.contains(QRegularExpression(QStringLiteral("glimmra-charset\\s+-\\s+Zeichensätze"))));
    QVERIFY(text.contains(QStringLiteral("„█“")));
    // Every option the program offers is in the manual.
    const QString help = run({"--help"}).out;
    const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[a-z]+)"),
                                    QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch& m : option.globalMatch(help)) {
        ++options;
        QVERIFY2(text.contains(m.captured(1)), qPrintable(m.captured(1)));
    }
    QVERIFY(options >= 10);

    // The packed page: the same text, without a name or a time in the gzip header.
    const QByteArray gz = tooltest::readFile(qEnvironmentVariable("GLIMMRA_CHARSET_MAN_GZ"));
    QVERIFY(gz.size() > 10);
    QCOMPARE(static_cast<unsigned char>(gz[3]) & 0x08, 0);
    QCOMPARE(gz.mid(4, 4), QByteArray(4, '\0'));
    QProcess gunzip;
    gunzip.start(QStringLiteral("gzip"), {"-dc", qEnvironmentVariable("GLIMMRA_CHARSET_MAN_GZ")});
    QVERIFY(gunzip.waitForFinished());
    QCOMPARE(gunzip.readAllStandardOutput(), tooltest::readFile(page));
}

void CharsetToolCli::installsBinaryAndManualPage() {
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral("cmake"), {"--install", qEnvironmentVariable("GLIMMRA_BUILD_DIR"),
                                            "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    const QString binary = prefix.filePath(QStringLiteral("bin/glimmra-charset"));
    QVERIFY(QFileInfo(binary).isExecutable());
    QProcess version;
    version.start(binary, {"--version"});
    QVERIFY(version.waitForFinished());
    QCOMPARE(version.readAllStandardOutput(), QByteArray("glimmra-charset 1.0.0\n"));
    const QString page = prefix.filePath(QStringLiteral("share/man/man1/glimmra-charset.1.gz"));
    QVERIFY(QFileInfo::exists(page));
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    man.setProcessEnvironment(env);
    man.start(QStringLiteral("man"), {"-l", page});
    QVERIFY(man.waitForFinished(30000));
    QCOMPARE(man.exitCode(), 0);
    QVERIFY(man.readAllStandardOutput().contains("BEZEICHNUNG"));
}

QTEST_GUILESS_MAIN(CharsetToolCli)
#include "test_charset_tool_cli.moc"
