// The two-line clock: title at start, date and time every second, the key hint.
#include "dotclock/frmMain.h"
#include "fake_clock.h"
#include "led_picture.h"
#include "platform/colors.h"
#include "scripted_dialogs.h"
#include <Glimmra/usrGlimmra.h>

#include <QTimer>
#include <QtTest>

using clocktest::expectedPicture;
using clocktest::ledPicture;

namespace {

// 1 March 2006, 09:05:03.
platform::LocalDateTime march1st() {
    return {2006, 3, 1, 9, 5, 3};
}

QString titlePicture() {
    return expectedPicture(60, 15, [](usrGlimmra& w) { w.PrintText(0, 0, dotclock::titleText); });
}

QString clockPicture(const QString& date, const QString& time) {
    return expectedPicture(60, 15, [&](usrGlimmra& w) {
        w.PrintText(0, 0, dotclock::titleText);
        w.PrintText(0, 0, date);
        w.PrintText(6, 8, time);
    });
}

} // namespace

class TestDotclock : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void tickShowsDateAndTime();
    void textsIgnoreTheLocale();
    void hint_data();
    void hint();
    void aboutDialogFreezesTheTime();
    void screenReaderHearsTheMinute();

private:
    usrGlimmra* widget() const {
        return window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    }
    QTimer* timer1() const { return window->findChild<QTimer*>(QStringLiteral("Timer1")); }

    testsupport::ScriptedDialogs* dialogs = nullptr;
    testsupport::FakeClock* clock = nullptr;
    dotclock::frmMain* window = nullptr;
};

void TestDotclock::init() {
    dialogs = new testsupport::ScriptedDialogs;
    clock = new testsupport::FakeClock;
    clock->time = march1st();
    window = new dotclock::frmMain(*dialogs, *clock);
}

void TestDotclock::cleanup() {
    delete window;
    delete clock;
    delete dialogs;
}

void TestDotclock::startUp() {
    QCOMPARE(window->windowTitle(), QStringLiteral("QX-Glimmra-Uhr"));
    QCOMPARE(window->size(), QSize(312, 131)); // 4680 x 1965 twips
    QVERIFY(!window->menuWidget());
    usrGlimmra* w = widget();
    QCOMPARE(w->Columns(), 60);
    QCOMPARE(w->Rows(), 15);
    // Green LEDs with yellow rims, dark green unlit ones, on grey (not the design's 0x404040).
    QCOMPARE(w->LedHighBackColor(), platform::paletteColor(10));
    QCOMPARE(w->LedHighBorderColor(), platform::paletteColor(14));
    QCOMPARE(w->LedLoBackColor(), platform::paletteColor(2));
    QCOMPARE(w->LedLoBorderColor(), platform::paletteColor(2));
    QCOMPARE(w->BackColor(), platform::paletteColor(8));
    QCOMPARE(w->Shape(), 2);
    QCOMPARE(w->BorderStyle(), 1);
    QCOMPARE(timer1()->interval(), 1000);
    QVERIFY(timer1()->isActive());
    // "QX-LED-Uhr" on line 1, "  v 1.00" wrapped to the start of line 2.
    QCOMPARE(ledPicture(*w), titlePicture());
    QCOMPARE(ledPicture(*w), expectedPicture(60, 15, [](usrGlimmra& r) {
                 r.PrintText(0, 0, QStringLiteral("QX-LED-Uhr"));
                 r.PrintText(0, 8, QStringLiteral("  v 1.00"));
             }));
}

void TestDotclock::tickShowsDateAndTime() {
    window->Timer1_Timer();
    usrGlimmra* w = widget();
    QCOMPARE(ledPicture(*w),
             clockPicture(QStringLiteral("01.03.2006"), QStringLiteral("09:05:03")));
    // The time is centred: columns 0..5 and 54..59 of line 2 stay dark.
    for (int y = 8; y < 15; ++y) {
        for (int x : {0, 1, 2, 3, 4, 5, 54, 55, 56, 57, 58, 59}) {
            QVERIFY2(!w->GetLed(x, y), qPrintable(QStringLiteral("LED %1, %2").arg(x).arg(y)));
        }
    }

    clock->time = {2006, 12, 31, 23, 59, 59};
    window->Timer1_Timer();
    QCOMPARE(ledPicture(*w),
             clockPicture(QStringLiteral("31.12.2006"), QStringLiteral("23:59:59")));
}

void TestDotclock::textsIgnoreTheLocale() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    window->Timer1_Timer();
    QLocale::setDefault(saved);
    QCOMPARE(ledPicture(*widget()),
             clockPicture(QStringLiteral("01.03.2006"), QStringLiteral("09:05:03")));
}

void TestDotclock::hint_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("left mouse press") << "left";
    QTest::newRow("right mouse press") << "right";
    QTest::newRow("Shift alone") << "shift";
    QTest::newRow("Ctrl alone") << "ctrl";
    QTest::newRow("a letter") << "letter";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Tab") << "tab";
    QTest::newRow("F8") << "f8";
}

void TestDotclock::hint() {
    QFETCH(QString, how);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->Timer1_Timer();
    usrGlimmra* w = widget();
    const QPoint led = w->LedRect(33, 11).center();
    if (how == QLatin1String("left")) {
        QTest::mousePress(w, Qt::LeftButton, {}, led);
    } else if (how == QLatin1String("right")) {
        QTest::mousePress(w, Qt::RightButton, {}, led);
    } else if (how == QLatin1String("shift")) {
        QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    } else if (how == QLatin1String("ctrl")) {
        QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    } else if (how == QLatin1String("letter")) {
        QTest::keyClick(window, Qt::Key_X);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(window, Qt::Key_Return);
    } else if (how == QLatin1String("tab")) {
        QTest::keyClick(window, Qt::Key_Tab);
    } else {
        QTest::keyClick(window, Qt::Key_F8);
    }
    // "  Press   " on line 1, "  F1-F7  " on line 2, over the whole of the time.
    QCOMPARE(ledPicture(*w), expectedPicture(60, 15, [](usrGlimmra& r) {
                 r.PrintText(0, 0, dotclock::titleText);
                 r.PrintText(0, 0, QStringLiteral("01.03.2006"));
                 r.PrintText(6, 8, QStringLiteral("09:05:03"));
                 r.PrintText(0, 0, QStringLiteral("  Press   "));
                 r.PrintText(0, 8, QStringLiteral("  F1-F7  "));
             }));
    QCOMPARE(dialogs->calls.size(), 0);

    // The next tick brings the date and time back.
    clock->time.second = 4;
    window->Timer1_Timer();
    QCOMPARE(ledPicture(*w, 0, 53), expectedPicture(
                                        60, 15,
                                        [](usrGlimmra& r) {
                                            r.PrintText(0, 0, QStringLiteral("01.03.2006"));
                                            r.PrintText(6, 8, QStringLiteral("09:05:04"));
                                        },
                                        0, 53));
}

void TestDotclock::aboutDialogFreezesTheTime() {
    // Real timer ticks while the dialog would be open show nothing new.
    clock->time.second = 50;
    dialogs->whileAboutOpen = [] { QTest::qWait(1500); };
    QTest::keyClick(window, Qt::Key_F1);
    QCOMPARE(ledPicture(*widget()), titlePicture());
    // One second after the dialog the clock goes on.
    QTRY_COMPARE_WITH_TIMEOUT(
        ledPicture(*widget()),
        clockPicture(QStringLiteral("01.03.2006"), QStringLiteral("09:05:50")), 10000);
}

// A screen reader hears the clock through its name, once a minute, not every second; the
// text with the seconds is there whenever it reads it.
void TestDotclock::screenReaderHearsTheMinute() {
    usrGlimmra* w = widget();
    QStringList names;
    const auto tick = [&](platform::LocalDateTime t) {
        clock->time = t;
        window->Timer1_Timer();
        if (names.isEmpty() || names.last() != w->accessibleName()) {
            names << w->accessibleName();
        }
    };
    tick({2006, 3, 1, 12, 34, 58});
    tick({2006, 3, 1, 12, 34, 59});
    tick({2006, 3, 1, 12, 35, 0});
    tick({2006, 3, 1, 12, 35, 1});
    QCOMPARE(names, QStringList({QStringLiteral("Datum und Uhrzeit: 01.03.2006, 12:34"),
                                 QStringLiteral("Datum und Uhrzeit: 01.03.2006, 12:35")}));
    QCOMPARE(w->TextLines(),
             QStringList({QStringLiteral("01.03.2006"), QStringLiteral(" 12:35:01")}));
}

QTEST_MAIN(TestDotclock)
#include "test_dotclock.moc"
