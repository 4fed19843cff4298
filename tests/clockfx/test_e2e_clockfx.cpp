// clockfx as a user sees it: started in its own X server, read off the screen.
#include <Glimmra/usrGlimmra.h>
#include "led_screen.h"
#include "xsession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using clocktest::ScreenLeds;

namespace {

constexpr QRgb green = 0x00FF00;
constexpr QRgb darkGreen = 0x008000;
constexpr QRgb grey = 0x808080;
constexpr QRgb cyan = 0x00FFFF;
const QString digits = QStringLiteral("0123456789: ");

// The column at which the banner stands on the screen, or none: only the columns
// its cells cover are compared, since the clock still shows left of it.
std::optional<int> bannerColumn(const ScreenLeds& screen, QRgb lit, QRgb unlit) {
    for (int x = 47; x >= -90 + 12; --x) {
        usrGlimmra reference;
        reference.SetColumns(48);
        reference.SetRows(7);
        reference.PrintText(x, 0, QStringLiteral("Press F1 to F7!"));
        const int from = std::max(0, x);
        const int to = std::min(47, x + 89);
        if (to - from < 12) {
            continue;
        }
        bool same = true;
        for (int c = from; c <= to && same; ++c) {
            for (int r = 0; r < 7 && same; ++r) {
                same = reference.GetLed(c, r) == screen.lit(c, r, lit, unlit);
            }
        }
        if (same) {
            return x;
        }
    }
    return std::nullopt;
}

} // namespace

class TestE2eClockfx : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheClock();
    void f2ChangesTheLitColour();
    void letterStartsTheBanner();
    void cleanupTestCase();

private:
    ScreenLeds leds() { return ScreenLeds(session->screenshot(), area, 48, 7, 0); }

    std::unique_ptr<e2e::XSession> session;
    QString window;
    QRect area;
};

void TestE2eClockfx::initTestCase() {
    session = std::make_unique<e2e::XSession>();
    // No X server is a failure, not a reason to skip: the machine is set up for it.
    QVERIFY2(session->isRunning(), qPrintable(session->error()));
    session->launch(QString::fromLocal8Bit(qgetenv("BIN_clockfx")), {}, QDir::tempPath());
    window = session->waitForWindow(QStringLiteral("QX-Glimmra-Uhr 2"), 30000);
    QVERIFY2(!window.isEmpty(), "the clock window did not appear");
    area = session->geometry(window);
    QCOMPARE(area.size(), QSize(312, 131));
}

void TestE2eClockfx::showsTheClock() {
    e2e::pause(1500);
    // Green LEDs with yellow rims on a grey background, once the time has rolled in.
    QImage shot;
    QElapsedTimer waited;
    waited.start();
    do {
        shot = session->screenshot();
    } while (clocktest::countPixels(shot, area, green) < 200 && waited.elapsed() < 15000);
    QVERIFY(clocktest::countPixels(shot, area, green) >= 200);
    QVERIFY(clocktest::countYellowish(shot, area) > 300);
    QVERIFY(clocktest::countPixels(shot, area, grey) > 1000);
    QVERIFY(clocktest::countPixels(shot, area, darkGreen) > 1000);

    // Read between the rolls: every character whole, the colons lit or dark.
    const QRegularExpression timeForm(QStringLiteral("^\\d\\d[: ]\\d\\d[: ]\\d\\d$"));
    QString time;
    waited.restart();
    while (waited.elapsed() < 15000) {
        time = leds().textAt(0, 0, 8, green, darkGreen, digits);
        if (timeForm.match(time).hasMatch()) {
            break;
        }
        e2e::pause(50);
    }
    const QTime now = QTime::currentTime();
    QVERIFY2(timeForm.match(time).hasMatch(), qPrintable(time));
    const QTime shown(time.mid(0, 2).toInt(), time.mid(3, 2).toInt(), time.mid(6, 2).toInt());
    const int apart = clocktest::secondsApart(shown.msecsSinceStartOfDay() / 1000,
                                              now.msecsSinceStartOfDay() / 1000);
    QVERIFY2(std::abs(apart) <= 2,
             qPrintable(QStringLiteral("%1 against %2").arg(time, now.toString())));
}

void TestE2eClockfx::f2ChangesTheLitColour() {
    session->focus(window);
    session->key(QStringLiteral("F2"));
    // Palette index 11: the lit LEDs turn cyan, the rims stay yellow.
    QTRY_VERIFY_WITH_TIMEOUT(leds().count(cyan) > 30 && leds().count(green) == 0, 10000);
    QVERIFY(clocktest::countYellowish(session->screenshot(), area) > 300);
    session->key(QStringLiteral("shift+F2"));
    QTRY_VERIFY_WITH_TIMEOUT(leds().count(green) > 30, 10000);
}

void TestE2eClockfx::letterStartsTheBanner() {
    std::optional<int> seen;
    // The banner crosses in about 1.4 s; a slow screenshot may miss it, so try again.
    for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
        session->focus(window);
        session->key(QStringLiteral("a"));
        QElapsedTimer waited;
        waited.start();
        while (!seen && waited.elapsed() < 1500) {
            seen = bannerColumn(leds(), green, darkGreen);
        }
    }
    QVERIFY2(seen.has_value(), "the banner never showed");
    // Afterwards the clock rolls back in.
    const QRegularExpression timeForm(QStringLiteral("^\\d\\d[: ]\\d\\d[: ]\\d\\d$"));
    QString time;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        time = leds().textAt(0, 0, 8, green, darkGreen, digits);
        if (timeForm.match(time).hasMatch()) {
            break;
        }
        e2e::pause(50);
    }
    QVERIFY2(timeForm.match(time).hasMatch(), qPrintable(time));
}

void TestE2eClockfx::cleanupTestCase() {
    session.reset();
}

QTEST_MAIN(TestE2eClockfx)
#include "test_e2e_clockfx.moc"
