// The real program on a private session bus under Xvfb, driven with gdbus: two
// instances each under a name of their own, a text set and started over the bus
// showing on the screen and in Picture(), a file loaded, the shape and the character
// size switched, the display saved as it is drawn, bad arguments answered with German
// errors while the program runs on, and Quit ending only the instance called.
#include "bus_call.h"
#include "xsession.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using e2e::busCall;
using e2e::busProperty;

namespace {

const QString caption = QStringLiteral("QX-Glimmra-Laufschrift");
const QString service = QStringLiteral("org.example.glimmra.tickertape");
const QString ticker = QStringLiteral("org.example.glimmra.Tickertape.");
const QString displayInterface = QStringLiteral("org.example.glimmra.Display");
constexpr uint green = 0x00FF00;

e2e::BusReply call(const QString& method, const QStringList& args = {},
                   const QString& dest = service) {
    return busCall(dest, QStringLiteral("/"), ticker + method, args);
}

e2e::BusReply display(const QString& method, const QStringList& args = {},
                      const QString& dest = service) {
    return busCall(dest, QStringLiteral("/Display"), displayInterface + QLatin1Char('.') + method,
                   args);
}

qint64 intProperty(const QString& name, const QString& dest = service) {
    const QList<qint64> n = e2e::replyNumbers(
        busProperty(dest, QStringLiteral("/Display"), displayInterface, name).text);
    return n.size() == 1 ? n.first() : -1;
}

QString textProperty(const QString& dest = service) {
    return e2e::replyString(
        busProperty(dest, QStringLiteral("/Display"), displayInterface, QStringLiteral("Text"))
            .text);
}

QList<qint64> picture(const QString& dest = service) {
    return e2e::replyNumbers(display(QStringLiteral("Picture"), {}, dest).text);
}

int count(const QList<qint64>& colours, uint colour) {
    return int(std::count(colours.begin(), colours.end(), qint64(colour)));
}

} // namespace

class TestTickertapeDbusE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void textStartedOverTheBusShows();
    void fileLoadedOverTheBusRuns();
    void charSizeAndShape();
    void savedImageIsTheDisplayOnScreen();
    void badArgumentsAnswerErrors_data();
    void badArgumentsAnswerErrors();
    void twoInstancesEachReachable();
    void quitEndsOnlyThatInstance();

private:
    std::unique_ptr<e2e::XSession> x_;
    QTemporaryDir dir_;
    QProcess* first_ = nullptr;
    QProcess* second_ = nullptr;
    QString secondService_;
    QString window_;
};

void TestTickertapeDbusE2e::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QFAIL("no session bus: run under dbus-run-session");
    }
    x_ = std::make_unique<e2e::XSession>();
    QVERIFY2(x_->isRunning(), qPrintable(x_->error()));
    const QString program = qEnvironmentVariable("BIN_tickertape");
    first_ = x_->launch(program);
    QVERIFY(e2e::waitUntil([] { return e2e::busNames().contains(service); }, 20000));
    window_ = x_->waitForWindow(caption);
    QVERIFY(!window_.isEmpty());
}

void TestTickertapeDbusE2e::twoInstancesEachReachable() {
    // Started last: without a window manager it lies over the first window.
    second_ = x_->launch(qEnvironmentVariable("BIN_tickertape"));
    QVERIFY(second_->waitForStarted());
    secondService_ = service + QLatin1Char('-') + QString::number(second_->processId());
    QVERIFY2(e2e::waitUntil([this] { return e2e::busNames().contains(secondService_); }, 20000),
             qPrintable(e2e::busNames().join(QLatin1Char(' '))));
    QCOMPARE(intProperty(QStringLiteral("Columns")), 120);
    QCOMPARE(intProperty(QStringLiteral("Columns"), secondService_), 120);
    QCOMPARE(intProperty(QStringLiteral("Rows"), secondService_), 7);
    // A text given to one instance does not reach the other.
    QVERIFY(call(QStringLiteral("Stop"), {}, secondService_).ok);
    QVERIFY(
        call(QStringLiteral("SetText"), {QStringLiteral("ZZZZZZZZZZZZZZZZZZZZ")}, secondService_)
            .ok);
    QVERIFY(call(QStringLiteral("Start"), {}, secondService_).ok);
    QVERIFY(e2e::waitUntil(
        [this] { return textProperty(secondService_).contains(QStringLiteral("ZZZ")); }, 10000));
    QVERIFY(!textProperty().contains(QLatin1Char('Z')));
}

void TestTickertapeDbusE2e::textStartedOverTheBusShows() {
    QVERIFY(call(QStringLiteral("SetColors"),
                 {QStringLiteral("{'ledhighbackcolor': %1, 'ledhighbordercolor': %1}").arg(green)})
                .ok);
    QVERIFY(call(QStringLiteral("Stop")).ok);
    QCOMPARE(picture().size(), 120 * 7);
    QCOMPARE(count(picture(), green), 0);
    // Stopped, a new text waits for Start, as the menu's does.
    QVERIFY(call(QStringLiteral("SetText"), {QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAA")}).ok);
    e2e::pause(300);
    QCOMPARE(count(picture(), green), 0);
    QVERIFY(call(QStringLiteral("Start")).ok);
    QVERIFY(e2e::waitUntil([] { return textProperty().contains(QStringLiteral("AAA")); }, 10000));
    QVERIFY(call(QStringLiteral("Pause")).ok);
    const int litLeds = count(picture(), green);
    QVERIFY2(litLeds > 20, qPrintable(QString::number(litLeds)));
    // The same LEDs are green on the screen.
    const QImage shot = x_->screenshot();
    const QRect g = x_->geometry(window_);
    int greenPixels = 0;
    for (int y = g.top(); y <= g.bottom(); ++y) {
        for (int x = g.left(); x <= g.right(); ++x) {
            greenPixels += e2e::XSession::rgbAt(shot, x, y) == green ? 1 : 0;
        }
    }
    QVERIFY2(greenPixels >= litLeds, qPrintable(QString::number(greenPixels)));
}

void TestTickertapeDbusE2e::fileLoadedOverTheBusRuns() {
    const QString path = dir_.filePath(QStringLiteral("lines.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\nBBBBBBBBBBBBBBBBBBBBBBBB\n");
    file.close();
    QVERIFY(call(QStringLiteral("Stop")).ok);
    // The file command starts the ticker, also after Stop.
    QVERIFY(call(QStringLiteral("LoadFile"), {path}).ok);
    QVERIFY(e2e::waitUntil([] { return textProperty().contains(QStringLiteral("BBB")); }, 10000));
}

void TestTickertapeDbusE2e::charSizeAndShape() {
    QVERIFY(
        call(QStringLiteral("SetCharSize"), {QStringLiteral("false"), QStringLiteral("true")}).ok);
    QCOMPARE(intProperty(QStringLiteral("Rows")), 14);
    QCOMPARE(picture().size(), 120 * 14);
    QVERIFY(
        call(QStringLiteral("SetCharSize"), {QStringLiteral("false"), QStringLiteral("false")}).ok);
    QCOMPARE(intProperty(QStringLiteral("Rows")), 7);

    QVERIFY(call(QStringLiteral("Pause")).ok);
    const QString square = dir_.filePath(QStringLiteral("square.png"));
    const QString circle = dir_.filePath(QStringLiteral("circle.png"));
    QVERIFY(call(QStringLiteral("SetShape"), {QStringLiteral("0")}).ok);
    QVERIFY(display(QStringLiteral("SaveImage"), {square}).ok);
    QVERIFY(call(QStringLiteral("SetShape"), {QStringLiteral("3")}).ok);
    QVERIFY(display(QStringLiteral("SaveImage"), {circle}).ok);
    const QImage a(square), b(circle);
    QVERIFY(!a.isNull() && !b.isNull());
    QCOMPARE(a.size(), b.size());
    QVERIFY(a != b);
    QVERIFY(call(QStringLiteral("SetShape"), {QStringLiteral("0")}).ok);
}

void TestTickertapeDbusE2e::savedImageIsTheDisplayOnScreen() {
    QVERIFY(call(QStringLiteral("SetText"), {QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCC")}).ok);
    QVERIFY(call(QStringLiteral("Start")).ok);
    QVERIFY(e2e::waitUntil([] { return count(picture(), green) > 20; }, 10000));
    QVERIFY(call(QStringLiteral("Pause")).ok);
    e2e::pause(300);
    const QString path = dir_.filePath(QStringLiteral("display.png"));
    QVERIFY(display(QStringLiteral("SaveImage"), {path}).ok);
    const QImage saved(path);
    QVERIFY(!saved.isNull());
    const QRect g = x_->geometry(window_);
    QVERIFY(saved.width() > 500 && saved.width() <= g.width());
    const QPoint at = e2e::findImage(x_->screenshot(), saved, g.topLeft(), {12, 120});
    QVERIFY2(at.x() >= 0, "the saved picture is nowhere in the window");
}

void TestTickertapeDbusE2e::badArgumentsAnswerErrors_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString root = QStringLiteral("/");
    const QString disp = QStringLiteral("/Display");
    const QString setColors = ticker + QStringLiteral("SetColors");
    QTest::newRow("shape 4") << root << ticker + QStringLiteral("SetShape")
                             << QStringList{QStringLiteral("4")}
                             << QStringLiteral("Die Form 4 gibt es nicht");
    QTest::newRow("shape -1") << root << ticker + QStringLiteral("SetShape")
                              << QStringList{QStringLiteral("-- -1")}
                              << QStringLiteral("Die Form -1");
    QTest::newRow("colour too large")
        << root << setColors << QStringList{QStringLiteral("{'backcolor': 16777216}")}
        << QStringLiteral("liegt nicht zwischen");
    QTest::newRow("unknown colour")
        << root << setColors << QStringList{QStringLiteral("{'rot': 1}")}
        << QStringLiteral("Die Farbe „rot“ gibt es nicht");
    QTest::newRow("no colour") << root << setColors << QStringList{QStringLiteral("@a{su} {}")}
                               << QStringLiteral("keine Farbe");
    QTest::newRow("empty text") << root << ticker + QStringLiteral("SetText")
                                << QStringList{QStringLiteral("''")}
                                << QStringLiteral("Der Text ist leer");
    QTest::newRow("relative file")
        << root << ticker + QStringLiteral("LoadFile") << QStringList{QStringLiteral("lines.txt")}
        << QStringLiteral("kein absoluter Pfad");
    QTest::newRow("missing file") << root << ticker + QStringLiteral("LoadFile")
                                  << QStringList{QStringLiteral("/nonexistent/lines.txt")}
                                  << QStringLiteral("wurde nicht gefunden");
    QTest::newRow("folder") << root << ticker + QStringLiteral("LoadFile")
                            << QStringList{QStringLiteral("/tmp")}
                            << QStringLiteral("kann nicht gelesen werden");
    QTest::newRow("relative image")
        << disp << displayInterface + QStringLiteral(".SaveImage")
        << QStringList{QStringLiteral("x.png")} << QStringLiteral("kein absoluter Pfad");
    QTest::newRow("image in a missing folder")
        << disp << displayInterface + QStringLiteral(".SaveImage")
        << QStringList{QStringLiteral("/nonexistent/x.png")}
        << QStringLiteral("kann nicht geschrieben werden");
    QTest::newRow("image over a folder")
        << disp << displayInterface + QStringLiteral(".SaveImage")
        << QStringList{QStringLiteral("/tmp")} << QStringLiteral("kann nicht geschrieben werden");
}

void TestTickertapeDbusE2e::badArgumentsAnswerErrors() {
    QFETCH(QString, object);
    QFETCH(QString, method);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // gdbus takes "--" before a negative number.
    if (args.size() == 1 && args.first().startsWith(QStringLiteral("-- "))) {
        args = QStringList{QStringLiteral("--"), args.first().mid(3)};
    }
    const e2e::BusReply reply = busCall(service, object, method, args);
    QVERIFY(!reply.ok);
    QVERIFY2(reply.text.contains(message), qPrintable(reply.text));
    QVERIFY2(reply.text.contains(QStringLiteral("org.example.glimmra.Error")),
             qPrintable(reply.text));
    // The program runs on and answers.
    QCOMPARE(first_->state(), QProcess::Running);
    QCOMPARE(intProperty(QStringLiteral("Columns")), 120);
}

void TestTickertapeDbusE2e::quitEndsOnlyThatInstance() {
    // The interface every program has, and the ticker's own, both close the window.
    QVERIFY(busCall(secondService_, QStringLiteral("/"),
                    QStringLiteral("org.example.glimmra.Program.Quit"))
                .ok);
    QVERIFY(second_->waitForFinished(15000));
    QCOMPARE(second_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second_->exitCode(), 0);
    QVERIFY(!e2e::busNames().contains(secondService_));
    QCOMPARE(intProperty(QStringLiteral("Columns")), 120);
    QVERIFY(call(QStringLiteral("Quit")).ok);
    QVERIFY(first_->waitForFinished(15000));
    QCOMPARE(first_->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTickertapeDbusE2e)
#include "test_tickertape_dbus_e2e.moc"
