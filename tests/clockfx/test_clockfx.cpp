// The clock with effects as a window: start-up, the roll and the banner on the LEDs.
#include "clockfx/frmMain.h"
#include "fake_clock.h"
#include <Glimmra/usrGlimmra.h>
#include "led_picture.h"
#include "platform/colors.h"
#include "scripted_dialogs.h"

#include <QTimer>
#include <QtTest>

using clocktest::expectedPicture;
using clocktest::ledPicture;

namespace {

QString timePicture(const QString& time) {
    return expectedPicture(48, 7, [&](usrGlimmra& w) { w.PrintText(0, 0, time); });
}

} // namespace

class TestClockfx : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();


    void startUp();
    void rollOnTheLeds();
    void colonsBlink();
    void banner_data();
    void banner();
    void keyDuringBannerRestartsIt();
    void mouseDuringBannerChangesNothing();
    void bannerEndingBehindTheAboutDialog();
    void screenReaderHearsTheMinute();

private:
    usrGlimmra* widget() const {
        return window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    }
    QTimer* timer(const char* name) const {
        return window->findChild<QTimer*>(QString::fromLatin1(name));
    }
    void at(int h, int m, int s) { clock->time = {2006, 3, 1, h, m, s}; }
    // Rolls until the shown time stands complete.
    bool settle() {
        for (int i = 0; i < 100 && timer("Timer2")->isActive(); ++i) {
            window->Timer2_Timer();
        }
        return !timer("Timer2")->isActive();
    }
    bool runBanner() {
        for (int i = 0; i < 1000 && timer("Timer3")->isActive(); ++i) {
            window->Timer3_Timer();
        }
        return !timer("Timer3")->isActive();
    }

    testsupport::ScriptedDialogs* dialogs = nullptr;
    testsupport::FakeClock* clock = nullptr;
    clockfx::frmMain* window = nullptr;
};

void TestClockfx::init() {
    dialogs = new testsupport::ScriptedDialogs;
    clock = new testsupport::FakeClock;
    at(12, 34, 59);
    window = new clockfx::frmMain(*dialogs, *clock);
}

void TestClockfx::cleanup() {
    delete window;
    delete clock;
    delete dialogs;
}

void TestClockfx::startUp() {
    QCOMPARE(window->windowTitle(), QStringLiteral("QX-Glimmra-Uhr 2"));
    QCOMPARE(window->size(), QSize(312, 131)); // 4680 x 1965 twips
    usrGlimmra* w = widget();
    QCOMPARE(w->Columns(), 48);
    QCOMPARE(w->Rows(), 7);
    QCOMPARE(w->BorderStyle(), 0);
    QCOMPARE(w->Shape(), 2);
    QCOMPARE(w->LedHighBackColor(), platform::paletteColor(10));
    QCOMPARE(w->LedHighBorderColor(), platform::paletteColor(14));
    QCOMPARE(w->LedLoBackColor(), platform::paletteColor(2));
    QCOMPARE(w->LedLoBorderColor(), platform::paletteColor(2));
    QCOMPARE(w->BackColor(), platform::paletteColor(8));
    QCOMPARE(timer("Timer1")->interval(), 250);
    QCOMPARE(timer("Timer2")->interval(), 50);
    QCOMPARE(timer("Timer3")->interval(), 10);
    QVERIFY(timer("Timer1")->isActive());
    QVERIFY(!timer("Timer2")->isActive());
    QVERIFY(!timer("Timer3")->isActive());
    // Nothing is printed at start-up.
    QCOMPARE(ledPicture(*w), timePicture(QString()));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(ledPicture(*w), timePicture(QString()));

    // The first tick starts the roll-in: 14 steps and the whole time stands.
    window->Timer1_Timer();
    QVERIFY(timer("Timer2")->isActive());
    for (int tick = 0; tick < 14; ++tick) {
        window->Timer2_Timer();
    }
    QVERIFY(!timer("Timer2")->isActive());
    QCOMPARE(ledPicture(*w), timePicture(QStringLiteral("12:34:59")));
}

void TestClockfx::rollOnTheLeds() {
    window->Timer1_Timer();
    QVERIFY(settle());
    at(12, 35, 0);
    window->Timer1_Timer();
    usrGlimmra* w = widget();
    // Characters 1 to 4 and 6 stand still; 3 and 6 are the colons, blanked by the tick.
    const auto still = [&] { return ledPicture(*w, 0, 23) + ledPicture(*w, 30, 35); };
    const QString before = still();
    for (int tick = 1; tick <= 14; ++tick) {
        window->Timer2_Timer();
        QCOMPARE(still(), before);
        if (tick == 7) {
            // Half way: the old characters have left, the new ones have not come in.
            QCOMPARE(ledPicture(*w, 24, 29), QString(6, u'.').append(u'\n').repeated(7));
            QCOMPARE(ledPicture(*w, 36, 47), QString(12, u'.').append(u'\n').repeated(7));
        }
    }
    QVERIFY(!timer("Timer2")->isActive());
    QCOMPARE(ledPicture(*w), expectedPicture(48, 7, [](usrGlimmra& r) {
                 r.PrintText(0, 0, QStringLiteral("12:35:00"));
                 r.PrintText(12, 0, QStringLiteral(" "));
                 r.PrintText(30, 0, QStringLiteral(" "));
             }));
    // The next quarter second lights the colons again.
    window->Timer1_Timer();
    QCOMPARE(ledPicture(*w), timePicture(QStringLiteral("12:35:00")));
}

void TestClockfx::colonsBlink() {
    window->Timer1_Timer();
    QVERIFY(settle());
    window->Timer1_Timer();
    usrGlimmra* w = widget();
    const QString lit = QStringLiteral(":");
    const QString colon = expectedPicture(6, 7, [&](usrGlimmra& r) { r.PrintText(0, 0, lit); });
    const QString dark = expectedPicture(6, 7, [](usrGlimmra&) {});
    QStringList seen;
    auto colons = [&] {
        const QString a = ledPicture(*w, 12, 17);
        QCOMPARE(ledPicture(*w, 30, 35), a);
        seen << (a == colon ? QStringLiteral(":") : a == dark ? QStringLiteral(" ") : a);
    };
    for (int second = 0; second < 2; ++second) {
        at(12, 35, second);
        for (int quarter = 0; quarter < 4; ++quarter) {
            window->Timer1_Timer();
            colons();
            settle();
        }
    }
    QCOMPARE(seen, (QStringList{" ", ":", ":", ":", " ", ":", ":", ":"}));
}

void TestClockfx::banner_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a letter") << "letter";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Shift alone") << "shift";
    QTest::newRow("left mouse press") << "mouse";
    QTest::newRow("right mouse press") << "right";
}

void TestClockfx::banner() {
    QFETCH(QString, how);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->Timer1_Timer();
    QVERIFY(settle());
    usrGlimmra* w = widget();
    const QPoint led = w->LedRect(20, 3).center();
    if (how == QLatin1String("letter")) {
        QTest::keyClick(window, Qt::Key_K);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(window, Qt::Key_Return);
    } else if (how == QLatin1String("shift")) {
        QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    } else if (how == QLatin1String("mouse")) {
        QTest::mousePress(w, Qt::LeftButton, {}, led);
    } else {
        QTest::mousePress(w, Qt::RightButton, {}, led);
    }
    QVERIFY(timer("Timer3")->isActive());
    QVERIFY(timer("Timer1")->isActive());
    QVERIFY(dialogs->calls.isEmpty());

    // Half way through, the banner stands over the clock it wipes.
    for (int tick = 0; tick < 70; ++tick) {
        window->Timer3_Timer();
    }
    QVERIFY(!timer("Timer1")->isActive());
    QCOMPARE(ledPicture(*w), expectedPicture(48, 7, [](usrGlimmra& r) {
                 r.PrintText(0, 0, QStringLiteral("12:34:59"));
                 for (int x = 48; x >= 48 - 69; --x) {
                     r.PrintText(x, 0, QStringLiteral("Press F1 to F7!"));
                 }
             }));
    QVERIFY(runBanner());
    QCOMPARE(ledPicture(*w), timePicture(QString()));
    QVERIFY(timer("Timer1")->isActive());

    // Colons come back with the next tick; the rest rolls in at the next second.
    window->Timer1_Timer();
    QVERIFY(!timer("Timer2")->isActive());
    QCOMPARE(ledPicture(*w), expectedPicture(48, 7, [](usrGlimmra& r) {
                 r.PrintText(12, 0, QStringLiteral(":"));
                 r.PrintText(30, 0, QStringLiteral(":"));
             }));
    at(12, 35, 0);
    window->Timer1_Timer();
    QVERIFY(settle());
    QCOMPARE(ledPicture(*w), timePicture(QStringLiteral("12:35:00")));
}

void TestClockfx::keyDuringBannerRestartsIt() {
    window->Timer1_Timer();
    QVERIFY(settle());
    QTest::keyClick(window, Qt::Key_Space);
    for (int tick = 0; tick < 100; ++tick) {
        window->Timer3_Timer();
    }
    QCOMPARE(window->effects().bannerX(), std::int16_t(48 - 100));
    // F2 still changes the colour, and the banner starts over from the right edge.
    QTest::keyClick(window, Qt::Key_F2);
    QCOMPARE(widget()->LedHighBackColor(), platform::paletteColor(11));
    window->Timer3_Timer();
    QCOMPARE(window->effects().bannerX(), std::int16_t(47));
    QVERIFY(!timer("Timer1")->isActive());
    QVERIFY(runBanner());
    QVERIFY(timer("Timer1")->isActive());
}

void TestClockfx::mouseDuringBannerChangesNothing() {
    QTest::keyClick(window, Qt::Key_Space);
    for (int tick = 0; tick < 10; ++tick) {
        window->Timer3_Timer();
    }
    const QRect led = widget()->LedRect(5, 5);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mousePress(widget(), Qt::LeftButton, {}, led.center());
    QVERIFY(!timer("Timer1")->isActive());
    window->Timer3_Timer();
    QCOMPARE(window->effects().bannerX(), std::int16_t(48 - 11));
}

void TestClockfx::bannerEndingBehindTheAboutDialog() {
    QTest::keyClick(window, Qt::Key_Space);
    window->Timer3_Timer();
    bool onAfterBanner = false;
    dialogs->whileAboutOpen = [&] {
        QVERIFY(!timer("Timer1")->isActive());
        // A banner already under way runs on and switches the clock on at its end.
        QVERIFY(runBanner());
        onAfterBanner = timer("Timer1")->isActive();
    };
    QTest::keyClick(window, Qt::Key_F1);
    QCOMPARE(dialogs->count(testsupport::ScriptedDialogs::Kind::About), 1);
    QVERIFY(onAfterBanner);
    QVERIFY(timer("Timer1")->isActive());
    QVERIFY(!timer("Timer3")->isActive());
}

// A screen reader hears the time through the display's name once a minute; the rolling
// digits and the banner change only the text, which raises no events.
void TestClockfx::screenReaderHearsTheMinute() {
    QStringList names;
    for (const int s : {58, 59}) {
        at(12, 34, s);
        window->Timer1_Timer();
        names << widget()->accessibleName();
    }
    at(12, 35, 0);
    window->Timer1_Timer();
    names << widget()->accessibleName();
    QCOMPARE(names, QStringList({QStringLiteral("Uhrzeit: 12:34"), QStringLiteral("Uhrzeit: 12:34"),
                                 QStringLiteral("Uhrzeit: 12:35")}));
}

QTEST_MAIN(TestClockfx)
#include "test_clockfx.moc"
