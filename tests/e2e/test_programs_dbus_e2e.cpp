// Every program but the ticker (which has a test of its own) on a private session bus
// under Xvfb: it registers its service, its display answers its size, text and picture,
// saves itself as it is drawn on the screen, refuses a bad path with a German error and
// runs on, and Quit closes it as its close box does.
#include "bus_call.h"
#include "xsession.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using e2e::busCall;

namespace {

// The display calls go to the object /Display under this one interface, whichever program runs.
// Commands go to the object / under an interface of the program's own, or under
// org.example.glimmra.Program for Quit.
const QString displayInterface = QStringLiteral("org.example.glimmra.Display");

// Reads a whole number such as Columns out of the reply text. A reply with no number or with
// several gives -1, which fails the columns > 0 check just as a bad size does.
qint64 intProperty(const QString& service, const QString& name) {
    const QList<qint64> n = e2e::replyNumbers(
        e2e::busProperty(service, QStringLiteral("/Display"), displayInterface, name).text);
    return n.size() == 1 ? n.first() : -1;
}

} // namespace

// QtTest calls each _data slot to fill a table and then runs the slot of the same name once per
// row. The tests share one session bus but start their own X session and program, from a path in a
// BIN_ variable. They wait first for the service name, then for the window, and only then send
// commands. A program started twice uses the same service name, so an earlier instance must be
// gone before the next test waits for it.
class TestProgramsDbusE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayAndQuit_data();
    void displayAndQuit();
    void clockCommands_data();
    void clockCommands();
    void pegjumpGame();
    void dotpaintCanvas();
    void glyphforgeEditing();
    void glyphforgeSaveFailureAnswersAtOnce();
};

// Column names and types must match the QFETCH lines in displayAndQuit. Each row is named after
// its program, so a single one can be run as displayAndQuit:pegjump.
void TestProgramsDbusE2e::displayAndQuit_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("caption");
    // The display stands still long enough to compare it with a screenshot.
    QTest::addColumn<bool>("still");
    // Programs come from the shared list, so one added there is tested here too. qstrcmp gives 0
    // for equal names, so != 0 keeps everything but tickertape.
    for (const e2e::Program& p : e2e::programs) {
        if (qstrcmp(p.name, "tickertape") != 0) {
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << QString::fromLatin1(p.caption)
                                  << p.still;
        }
    }
}

// Runs one program from start to Quit, using only the calls that all programs in the table must
// answer. A failing QVERIFY returns from the function at once, so later steps can rely on the
// earlier ones.
void TestProgramsDbusE2e::displayAndQuit() {
    QFETCH(QString, program);
    QFETCH(QString, caption);
    QFETCH(bool, still);
    // Without a bus no service name could ever appear. Failing here gives the reason at once
    // instead of a 20 s wait that ends without one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QFAIL("no session bus: run under dbus-run-session");
    }
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QProcess* process =
        x.launch(qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + program)));
    const QString service = QStringLiteral("org.example.glimmra.") + program;
    // The service name and the window are waited for separately, as having one does not prove the
    // other is there yet.
    QVERIFY(e2e::waitUntil([&] { return e2e::busNames().contains(service); }, 20000));
    const QString window = x.waitForWindow(caption);
    QVERIFY(!window.isEmpty());

    const qint64 columns = intProperty(service, QStringLiteral("Columns"));
    const qint64 rows = intProperty(service, QStringLiteral("Rows"));
    QVERIFY(columns > 0 && rows > 0);
    // The picture is a flat list with one colour per LED, so its length must be the product of the
    // two properties: 7 columns and 7 rows make 49 numbers.
    const e2e::BusReply picture =
        busCall(service, QStringLiteral("/Display"), displayInterface + QStringLiteral(".Picture"));
    QVERIFY2(picture.ok, qPrintable(picture.text));
    QCOMPARE(e2e::replyNumbers(picture.text).size(), columns * rows);
    // Only the success of the read is checked, as the text differs from program to program.
    QVERIFY(e2e::busProperty(service, QStringLiteral("/Display"), displayInterface,
                             QStringLiteral("Text"))
                .ok);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("display.png"));
    const e2e::BusReply saved = busCall(service, QStringLiteral("/Display"),
                                        displayInterface + QStringLiteral(".SaveImage"), {path});
    QVERIFY2(saved.ok, qPrintable(saved.text));
    // The file is read as soon as SaveImage has answered, so the program must have finished
    // writing it by then.
    const QImage image(path);
    QVERIFY(!image.isNull());
    // A moving display may change between the saving and the screenshot, so only still ones are
    // compared. A negative x counts as not found.
    if (still) {
        QVERIFY2(
            e2e::findImage(x.screenshot(), image, x.geometry(window).topLeft(), {200, 200}).x() >=
                0,
            "the saved picture is nowhere in the window");
    }

    // The temporary folder exists but its subfolder "missing" does not, so the write fails
    // whatever rights the test runs with.
    const e2e::BusReply refused = busCall(service, QStringLiteral("/Display"),
                                          displayInterface + QStringLiteral(".SaveImage"),
                                          {dir.filePath(QStringLiteral("missing/display.png"))});
    QVERIFY(!refused.ok);
    QVERIFY2(refused.text.contains(QStringLiteral("kann nicht geschrieben werden")),
             qPrintable(refused.text));
    QCOMPARE(process->state(), QProcess::Running);
    // Asking for a property again shows that the program still answers on the bus, which a running
    // process alone would not prove.
    QCOMPARE(intProperty(service, QStringLiteral("Columns")), columns);

    // The call itself must succeed, so the program has to send its reply before it ends.
    QVERIFY(
        busCall(service, QStringLiteral("/"), QStringLiteral("org.example.glimmra.Program.Quit"))
            .ok);
    // Waiting for the end also frees the service name before a later test starts the same program.
    QVERIFY(process->waitForFinished(15000));
    QCOMPARE(process->exitCode(), 0);
}

// Both clocks take the same colour and shape commands; the banner column marks the one that is
// also sent ShowBanner.
void TestProgramsDbusE2e::clockCommands_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("banner");
    // QtTest turns a streamed character literal into a QString, so these values fit the QString
    // columns.
    QTest::newRow("dotclock") << "dotclock"
                              << "QX-Glimmra-Uhr" << false;
    QTest::newRow("clockfx") << "clockfx"
                             << "QX-Glimmra-Uhr 2" << true;
}

void TestProgramsDbusE2e::clockCommands() {
    QFETCH(QString, program);
    QFETCH(QString, caption);
    QFETCH(bool, banner);
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QProcess* process =
        x.launch(qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + program)));
    const QString service = QStringLiteral("org.example.glimmra.") + program;
    // The command interface is the program name with a capital first letter: dotclock gives
    // "org.example.glimmra.Dotclock.", and the method name is put after the dot.
    const QString commands = QStringLiteral("org.example.glimmra.") + program.at(0).toUpper() +
                             program.mid(1) + QLatin1Char('.');
    QVERIFY(e2e::waitUntil([&] { return e2e::busNames().contains(service); }, 20000));
    const QString window = x.waitForWindow(caption);
    QVERIFY(!window.isEmpty());

    // Palette 12 is red, 9 blue, 0 black; the time keeps some LEDs lit.
    QVERIFY(
        busCall(service, QStringLiteral("/"), commands + QStringLiteral("SetColors"),
                {QStringLiteral("{'ledhighbackcolor': 12, 'ledlobackcolor': 9, 'backcolor': 0}")})
            .ok);
    // The lambda stores each picture here, so after the wait this holds the very one in which red
    // was found. The checks for blue and for stray colours then look at that same picture.
    QList<qint64> colours;
    // A clock may start blank and show the time with its next tick.
    QVERIFY(e2e::waitUntil(
        [&] {
            colours = e2e::replyNumbers(busCall(service, QStringLiteral("/Display"),
                                                displayInterface + QStringLiteral(".Picture"))
                                            .text);
            return colours.contains(0xFF0000);
        },
        5000));
    QVERIFY(colours.contains(0x0000FF));
    // Each LED must have one of the three colours just set; one left in an earlier colour fails
    // and is reported in hex.
    for (const qint64 c : colours) {
        QVERIFY2(c == 0xFF0000 || c == 0x0000FF || c == 0, qPrintable(QString::number(c, 16)));
    }
    // The picture read over the bus does not prove that the window has been painted, so the screen
    // gets a moment to follow.
    e2e::pause(300);
    const QImage shot = x.screenshot();
    const QRect g = x.geometry(window);
    bool redOnScreen = false;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=: top
    // 10 and height 100 give bottom 109. The search stops at the first red pixel.
    for (int y = g.top(); y <= g.bottom() && !redOnScreen; ++y) {
        for (int xx = g.left(); xx <= g.right() && !redOnScreen; ++xx) {
            redOnScreen = e2e::XSession::rgbAt(shot, xx, y) == 0xFF0000;
        }
    }
    QVERIFY(redOnScreen);
    // Shape 3 must be taken while 4 is refused below, which pins the upper limit from both sides.
    QVERIFY(busCall(service, QStringLiteral("/"), commands + QStringLiteral("SetShape"),
                    {QStringLiteral("3")})
                .ok);

    // Each case breaks one rule: a shape one past the limit, a palette number one past 15, and a
    // colour name that does not exist. The messages hold German quotation marks, so they are read
    // as UTF-8.
    const struct {
        const char* method;
        const char* args;
        const char* message;
    } bad[] = {
        {"SetShape", "4", "Die Form 4 gibt es nicht"},
        {"SetColors", "{'backcolor': 16}", "zwischen 0 und 15"},
        {"SetColors", "{'rot': 1}", "Die Farbe „rot“ gibt es nicht"},
    };
    for (const auto& b : bad) {
        const e2e::BusReply reply =
            busCall(service, QStringLiteral("/"), commands + QLatin1String(b.method),
                    {QString::fromUtf8(b.args)});
        QVERIFY(!reply.ok);
        QVERIFY2(reply.text.contains(QString::fromUtf8(b.message)), qPrintable(reply.text));
    }
    QCOMPARE(process->state(), QProcess::Running);

    if (banner) {
        QVERIFY(busCall(service, QStringLiteral("/"), commands + QStringLiteral("ShowBanner")).ok);
        // The text is polled, so "F1" need not be in the display yet when ShowBanner answers.
        QVERIFY(e2e::waitUntil(
            [&] {
                return e2e::replyString(e2e::busProperty(service, QStringLiteral("/Display"),
                                                         displayInterface, QStringLiteral("Text"))
                                            .text)
                    .contains(QStringLiteral("F1"));
            },
            10000));
    }
    QVERIFY(
        busCall(service, QStringLiteral("/"), QStringLiteral("org.example.glimmra.Program.Quit"))
            .ok);
    QVERIFY(process->waitForFinished(15000));
    QCOMPARE(process->exitCode(), 0);
}

// Plays one legal jump, checks it in both the board text and the LED picture, then sends illegal
// jumps that must leave the board as it was. NewGame has to bring back the starting position.
void TestProgramsDbusE2e::pegjumpGame() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QProcess* process = x.launch(qEnvironmentVariable("BIN_pegjump"));
    const QString service = QStringLiteral("org.example.glimmra.pegjump");
    const QString game = QStringLiteral("org.example.glimmra.Pegjump.");
    QVERIFY(e2e::waitUntil([&] { return e2e::busNames().contains(service); }, 20000));
    QVERIFY(!x.waitForWindow(QStringLiteral("QX-Glimmra-Nimm")).isEmpty());
    const auto board = [&] {
        return busCall(service, QStringLiteral("/"), game + QStringLiteral("Board")).text;
    };
    // Coordinates are column then row, counted from 0 at the top left, first for the peg and then
    // for its target.
    const auto jump = [&](int fx, int fy, int tx, int ty) {
        return busCall(
            service, QStringLiteral("/"), game + QStringLiteral("Jump"),
            {QString::number(fx), QString::number(fy), QString::number(tx), QString::number(ty)});
    };
    // Seven rows of seven: o is a peg, a dot is a hole and a blank is no field. The start has 32
    // pegs and one hole, at (3, 3).
    const QString start = QStringLiteral("(['  ooo  ', '  ooo  ', 'ooooooo', 'ooo.ooo', "
                                         "'ooooooo', '  ooo  ', '  ooo  '],)");
    QCOMPARE(board(), start);

    // The peg at (3, 1) jumps over (3, 2) into the hole at (3, 3). Both fields it leaves behind
    // become holes, so 31 pegs remain.
    QVERIFY(jump(3, 1, 3, 3).ok);
    const QString after = QStringLiteral("(['  ooo  ', '  o.o  ', 'ooo.ooo', 'ooooooo', "
                                         "'ooooooo', '  ooo  ', '  ooo  '],)");
    // Polling lets the test pass even if the move is not complete when Jump answers.
    QVERIFY2(e2e::waitUntil([&] { return board() == after; }, 5000), qPrintable(board()));
    // The display shows it: the hole the peg left is unlit, the one it reached lit.
    const QList<qint64> picture = e2e::replyNumbers(
        busCall(service, QStringLiteral("/Display"), displayInterface + QStringLiteral(".Picture"))
            .text);
    // The LED at (x, y) has index y * 7 + x. The jump's start is 10, the peg jumped over 17 and
    // the target 24, so 10 and 17 must match as holes while 24 differs.
    QCOMPARE(picture.size(), 49);
    QVERIFY(picture[1 * 7 + 3] != picture[3 * 7 + 3]);
    QCOMPARE(picture[1 * 7 + 3], picture[2 * 7 + 3]);

    // These rely on the board after the jump: (3, 1) is now empty, (0, 0) is a corner without a
    // field and column -1 is off the board. The last two start from a peg but end on a field that
    // is taken, the first of them after a single step.
    const struct {
        int fx, fy, tx, ty;
        const char* message;
    } bad[] = {
        {3, 1, 3, 3, "Auf dem Feld (3, 1) steht kein Stift."},
        {0, 0, 2, 0, "Auf dem Feld (0, 0) steht kein Stift."},
        {-1, 3, 1, 3, "Auf dem Feld (-1, 3) steht kein Stift."},
        {2, 3, 2, 2, "Der Sprung von (2, 3) nach (2, 2) ist nicht erlaubt."},
        {3, 4, 3, 6, "Der Sprung von (3, 4) nach (3, 6) ist nicht erlaubt."},
    };
    for (const auto& b : bad) {
        // The "--" ends the options, so that -1 is read as a number and not as an option. The jump
        // lambda does not add it, so the call is written out here.
        const QStringList args{QStringLiteral("--"), QString::number(b.fx), QString::number(b.fy),
                               QString::number(b.tx), QString::number(b.ty)};
        const e2e::BusReply reply =
            busCall(service, QStringLiteral("/"), game + QStringLiteral("Jump"), args);
        QVERIFY(!reply.ok);
        QVERIFY2(reply.text.contains(QString::fromUtf8(b.message)), qPrintable(reply.text));
    }
    QCOMPARE(board(), after);
    QCOMPARE(process->state(), QProcess::Running);

    QVERIFY(busCall(service, QStringLiteral("/"), game + QStringLiteral("NewGame")).ok);
    // The board is compared without polling, so NewGame must have reset it before it answers.
    QCOMPARE(board(), start);
    QVERIFY(
        busCall(service, QStringLiteral("/"), QStringLiteral("org.example.glimmra.Program.Quit"))
            .ok);
    QVERIFY(process->waitForFinished(15000));
    QCOMPARE(process->exitCode(), 0);
}

// Draws one LED, moves it with Shift, prints text and clears the canvas, reading the picture back
// after the steps. Refused commands in between must leave the program running.
void TestProgramsDbusE2e::dotpaintCanvas() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QProcess* process = x.launch(qEnvironmentVariable("BIN_dotpaint"));
    const QString service = QStringLiteral("org.example.glimmra.dotpaint");
    const QString paint = QStringLiteral("org.example.glimmra.Dotpaint.");
    QVERIFY(e2e::waitUntil([&] { return e2e::busNames().contains(service); }, 20000));
    QVERIFY(!x.waitForWindow(QStringLiteral("QX-Glimmra-Draw")).isEmpty());
    const auto run = [&](const QString& method, const QStringList& args = {}) {
        return busCall(service, QStringLiteral("/"), paint + method, args);
    };
    const auto picture = [&] {
        return e2e::replyNumbers(busCall(service, QStringLiteral("/Display"),
                                         displayInterface + QStringLiteral(".Picture"))
                                     .text);
    };
    // The canvas is 120 LEDs wide, so (5, 6) is index 6 * 120 + 5 = 725. An index past the end
    // gives -1, which matches no colour, so a short or empty picture fails the comparison instead
    // of being read out of bounds.
    const auto led = [](const QList<qint64>& p, int x, int y) { return p.value(y * 120 + x, -1); };

    QVERIFY(run(QStringLiteral("SetLed"), {"5", "6", "0x00ff00"}).ok);
    QCOMPARE(led(picture(), 5, 6), 0x00FF00);
    QVERIFY(run(QStringLiteral("Shift"), {"right"}).ok);
    // Both checks use one picture: the LED must be lit at its new place and no longer at the old
    // one, so a shift that copies would fail.
    QList<qint64> p = picture();
    QCOMPARE(led(p, 6, 6), 0x00FF00);
    QVERIFY(led(p, 5, 6) != 0x00FF00);
    QVERIFY(run(QStringLiteral("Shift"), {"up"}).ok);
    // Up lowers y, so the LED goes from (6, 6) to (6, 5).
    QCOMPARE(led(picture(), 6, 5), 0x00FF00);

    // Text is lit in the drawing colour, which follows the swatch.
    QVERIFY(run(QStringLiteral("SetColors"), {"{'ledhighbackcolor': 0x0000ff}"}).ok);
    QVERIFY(run(QStringLiteral("PrintText"), {"0", "20", "HALLO"}).ok);
    QVERIFY(e2e::replyString(e2e::busProperty(service, QStringLiteral("/Display"), displayInterface,
                                              QStringLiteral("Text"))
                                 .text)
                .contains(QStringLiteral("HALLO")));
    // The limit is loose on purpose of the check: it shows that the text reached the LEDs without
    // depending on the exact letter shapes.
    QVERIFY(picture().count(0x0000FF) > 20);

    // The numbers lie at or past the edges: column 120 is one past the last column, 119, and
    // 0x1000000 is one above 0xFFFFFF. The "--" again guards a negative number, and the quoted ''
    // passes an empty text as an argument.
    const struct {
        const char* method;
        QStringList args;
        const char* message;
    } bad[] = {
        {"SetLed", {"120", "0", "0"}, "liegt nicht auf der Leinwand"},
        {"SetLed", {"--", "0", "-1", "0"}, "liegt nicht auf der Leinwand"},
        {"SetLed", {"0", "0", "0x1000000"}, "liegt nicht zwischen"},
        {"Shift", {"diagonal"}, "Die Richtung „diagonal“ gibt es nicht"},
        {"PrintText", {"0", "0", "''"}, "Der Text ist leer"},
        {"PrintText", {"0", "200", "A"}, "liegt nicht auf der Leinwand"},
        {"SetColors", {"{'rot': 1}"}, "Die Farbe „rot“ gibt es nicht"},
    };
    for (const auto& b : bad) {
        const e2e::BusReply reply = run(QLatin1String(b.method), b.args);
        QVERIFY(!reply.ok);
        QVERIFY2(reply.text.contains(QString::fromUtf8(b.message)), qPrintable(reply.text));
    }
    QCOMPARE(process->state(), QProcess::Running);

    // Green is left from SetLed and blue from PrintText, so both counts must drop to 0.
    QVERIFY(run(QStringLiteral("Clear")).ok);
    p = picture();
    QCOMPARE(p.count(0x00FF00), 0);
    QCOMPARE(p.count(0x0000FF), 0);
    QVERIFY(
        busCall(service, QStringLiteral("/"), QStringLiteral("org.example.glimmra.Program.Quit"))
            .ok);
    QVERIFY(process->waitForFinished(15000));
    QCOMPARE(process->exitCode(), 0);
}

// Follows one glyph from SetGlyph to the LED picture and into the saved file, then checks refused
// input and Quit with an unsaved change.
void TestProgramsDbusE2e::glyphforgeEditing() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QTemporaryDir dir;
    // The file does not exist when the program starts with its name; Save has to create it.
    const QString file = dir.filePath(QStringLiteral("set.txt"));
    QProcess* process = x.launch(qEnvironmentVariable("BIN_glyphforge"), {file}, dir.path());
    const QString service = QStringLiteral("org.example.glimmra.glyphforge");
    const QString edit = QStringLiteral("org.example.glimmra.Glyphforge.");
    QVERIFY(e2e::waitUntil([&] { return e2e::busNames().contains(service); }, 20000));
    QVERIFY(!x.waitForWindow(QStringLiteral("QX-Glimmra-ZeichenEditor")).isEmpty());
    const auto run = [&](const QString& method, const QStringList& args = {}) {
        return busCall(service, QStringLiteral("/"), edit + method, args);
    };

    QVERIFY(run(QStringLiteral("SelectCode"), {"66"}).ok);
    QCOMPARE(e2e::replyString(e2e::busProperty(service, QStringLiteral("/Display"),
                                               displayInterface, QStringLiteral("Text"))
                                  .text),
             QStringLiteral("B"));
    // Eight rows of six: a diagonal, an empty row and a full last row. The shape is not symmetric,
    // so a mirrored, flipped or shifted glyph would be noticed.
    const QString glyph = QStringLiteral(
        "['#.....', '.#....', '..#...', '...#..', '....#.', '.....#', '......', '######']");
    QVERIFY(run(QStringLiteral("SetGlyph"), {glyph}).ok);
    const QList<qint64> p = e2e::replyNumbers(
        busCall(service, QStringLiteral("/Display"), displayInterface + QStringLiteral(".Picture"))
            .text);
    // With 6 LEDs to a row, (x, y) is index y * 6 + x. Indexes 7 and 35 lie on the diagonal, 45 in
    // the full last row and 39 in the empty row above it.
    QCOMPARE(p.size(), 48);
    const qint64 lit = p[0];
    QVERIFY(p[1] != lit);
    QCOMPARE(p[1 * 6 + 1], lit);
    QCOMPARE(p[5 * 6 + 5], lit);
    QCOMPARE(p[7 * 6 + 3], lit);
    QVERIFY(p[6 * 6 + 3] != lit);

    QVERIFY(run(QStringLiteral("Save")).ok);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // The line break before 66 ties the match to the start of a line, so that a code such as 166
    // cannot match.
    QVERIFY2(text.contains("\n66  # B\n#.....\n.#....\n..#...\n...#..\n....#.\n.....#\n......\n"
                           "######\n"),
             text.mid(text.indexOf("\n66 "), 80).constData());

    // Code 256 is one past the last, 255. The last glyph has the right number of rows and columns
    // but a wrong character, and its message counts rows from 1.
    const struct {
        const char* method;
        QStringList args;
        const char* message;
    } bad[] = {
        {"SelectCode", {"256"}, "Den Code 256 gibt es nicht"},
        {"SelectCode", {"--", "-1"}, "Den Code -1 gibt es nicht"},
        {"SetGlyph", {"['#.....']"}, "Ein Zeichen hat 8 Zeilen, nicht 1"},
        {"SetGlyph",
         {"['#.....', '.#....', '..#...', '...#..', '....#.', '.....#', '......', '#####x']"},
         "Zeile 8 „#####x“"},
    };
    for (const auto& b : bad) {
        const e2e::BusReply reply = run(QLatin1String(b.method), b.args);
        QVERIFY(!reply.ok);
        QVERIFY2(reply.text.contains(QString::fromUtf8(b.message)), qPrintable(reply.text));
    }

    // With a change not saved, Quit asks in the window, as closing it does.
    QVERIFY(run(QStringLiteral("SetGlyph"), {glyph.toUpper().replace(u'#', u'.')}).ok);
    // The glyph just set is all dots and so differs from the saved one. Quit still answers with
    // success although the program stays open.
    QVERIFY(
        busCall(service, QStringLiteral("/"), QStringLiteral("org.example.glimmra.Program.Quit"))
            .ok);
    // The question box has the title "glyphforge", unlike the editor window, so finding it shows
    // that the box is up. The test leaves it open and therefore awaits no end of the program.
    QVERIFY(!x.waitForWindow(QStringLiteral("glyphforge")).isEmpty());
    QCOMPARE(process->state(), QProcess::Running);
}

// Save must report a failed write to its caller before the program shows its message box. prlimit
// sets the limit and then becomes the program, so the process started here is the editor itself.
// At 7 bytes a row, 8 rows a glyph, even twenty glyphs take 1120 bytes and pass the limit of 1024.
void TestProgramsDbusE2e::glyphforgeSaveFailureAnswersAtOnce() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.txt"));
    // Under a file size limit the write fails after every check of the target passed.
    QProcess* process = x.launch(
        QStringLiteral("prlimit"),
        {QStringLiteral("--fsize=1024"), qEnvironmentVariable("BIN_glyphforge"), file}, dir.path());
    const QString service = QStringLiteral("org.example.glimmra.glyphforge");
    QVERIFY(e2e::waitUntil([&] { return e2e::busNames().contains(service); }, 20000));
    QVERIFY(!x.waitForWindow(QStringLiteral("QX-Glimmra-ZeichenEditor")).isEmpty());

    // Started right before the call and read right after it, so the waits for the service and the
    // window do not count.
    QElapsedTimer timer;
    timer.start();
    const e2e::BusReply reply = busCall(service, QStringLiteral("/"),
                                        QStringLiteral("org.example.glimmra.Glyphforge.Save"));
    const qint64 ms = timer.elapsed();
    QVERIFY(!reply.ok);
    QVERIFY2(reply.text.contains(QStringLiteral("Der Zeichensatz wurde nicht gesichert.")),
             qPrintable(reply.text));
    // Not held until the box below is closed: gdbus would wait 25 s for that.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    // A failed save must not leave a partly written file under the target name.
    QVERIFY(!QFile::exists(file));
    // The window tells it as "Sichern" does; its box is up now that the caller has its
    // answer, and the program goes on once it is closed.
    const QString box = x.waitForWindow(QStringLiteral("glyphforge"));
    QVERIFY(!box.isEmpty());
    QCOMPARE(process->state(), QProcess::Running);
    // Key presses go to the window that has the focus, so the box must get it before Return can
    // close it.
    x.focus(box);
    x.key(QStringLiteral("Return"));
    QVERIFY(x.waitForWindowGone(QStringLiteral("glyphforge")));
    // A command that succeeds after the box is gone shows that the program still serves the bus
    // after the failed save.
    QVERIFY(busCall(service, QStringLiteral("/"),
                    QStringLiteral("org.example.glimmra.Glyphforge.SelectCode"),
                    {QStringLiteral("66")})
                .ok);
}

// This main creates a QCoreApplication, so the test itself needs no display; only the programs it
// starts do. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProgramsDbusE2e)
#include "test_programs_dbus_e2e.moc"
