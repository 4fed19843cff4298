// dotclock as a user sees it: started in its own X server, read off the screen.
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
const QString digits = QStringLiteral("0123456789:. ");

} // namespace

class TestE2eDotclock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheClock();
    void f2ChangesTheLitColour();
    void letterShowsTheHint();
    void cleanupTestCase();

private:
    ScreenLeds leds() { return ScreenLeds(session->screenshot(), area, 60, 15, 1); }

    std::unique_ptr<e2e::XSession> session;
    QString window;
    QRect area;
};

void TestE2eDotclock::initTestCase() {
    session = std::make_unique<e2e::XSession>();
    // No X server is a failure, not a reason to skip: the machine is set up for it.
    QVERIFY2(session->isRunning(), qPrintable(session->error()));
    session->launch(QString::fromLocal8Bit(qgetenv("BIN_dotclock")), {}, QDir::tempPath());
    window = session->waitForWindow(QStringLiteral("QX-Glimmra-Uhr"), 30000);
    QVERIFY2(!window.isEmpty(), "the clock window did not appear");
    area = session->geometry(window);
    QCOMPARE(area.size(), QSize(312, 131));
}

void TestE2eDotclock::showsTheClock() {
    e2e::pause(1500);
    const QImage shot = session->screenshot();
    // Green LEDs with yellow rims on a grey background.
    QVERIFY(clocktest::countPixels(shot, area, green) > 100);
    QVERIFY(clocktest::countYellowish(shot, area) > 300);
    QVERIFY(clocktest::countPixels(shot, area, grey) > 1000);
    QVERIFY(clocktest::countPixels(shot, area, darkGreen) > 1000);

    // The time on line 2 against the system clock.
    const QRegularExpression timeForm(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    QString time;
    QString date;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        const ScreenLeds screen = leds();
        time = screen.textAt(6, 8, 8, green, darkGreen, digits);
        date = screen.textAt(0, 0, 10, green, darkGreen, digits);
        if (timeForm.match(time).hasMatch()) {
            break;
        }
        e2e::pause(200);
    }
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY2(timeForm.match(time).hasMatch(), qPrintable(time));
    const QTime shown = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    const int apart = clocktest::secondsApart(shown.msecsSinceStartOfDay() / 1000,
                                              now.time().msecsSinceStartOfDay() / 1000);
    QVERIFY2(std::abs(apart) <= 2,
             qPrintable(QStringLiteral("%1 against %2").arg(time, now.time().toString())));
    const QString today = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString then = now.addSecs(-3).date().toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY2(date == today || date == then, qPrintable(date));
}

void TestE2eDotclock::f2ChangesTheLitColour() {
    session->focus(window);
    session->key(QStringLiteral("F2"));
    // Palette index 11: the lit LEDs turn cyan, the rims stay yellow.
    QTRY_VERIFY_WITH_TIMEOUT(leds().count(cyan) > 40, 10000);
    const QImage shot = session->screenshot();
    QCOMPARE(clocktest::countPixels(shot, area, green), 0);
    QVERIFY(clocktest::countYellowish(shot, area) > 300);
    session->key(QStringLiteral("shift+F2"));
    QTRY_VERIFY_WITH_TIMEOUT(leds().count(green) > 40, 10000);
}

void TestE2eDotclock::letterShowsTheHint() {
    const QString letters = QStringLiteral(" PrsF17-e");
    QString line1;
    QString line2;
    // The hint stands for one second; a slow screenshot may miss it, so try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        session->focus(window);
        session->key(QStringLiteral("a"));
        const ScreenLeds screen = leds();
        line1 = screen.textAt(0, 0, 10, green, darkGreen, letters);
        line2 = screen.textAt(0, 8, 9, green, darkGreen, letters);
        if (line1 == QStringLiteral("  Press   ")) {
            break;
        }
    }
    QCOMPARE(line1, QStringLiteral("  Press   "));
    QCOMPARE(line2, QStringLiteral("  F1-F7  "));
}

void TestE2eDotclock::cleanupTestCase() {
    session.reset();
}

QTEST_MAIN(TestE2eDotclock)
#include "test_e2e_dotclock.moc"
