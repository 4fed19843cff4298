// The clock's effects on their own: the prints of the roll, the colons and the banner.
#include "clockfx/effects.h"
#include "fake_clock.h"

#include <QTimer>
#include <QtTest>

namespace {

struct Print {
    int x;
    int y;
    QString text;
    bool operator==(const Print&) const = default;
};

class RecordingDisplay final : public clockfx::Display {
public:
    QList<Print> prints;
    void PrintText(int x, int y, const QString& text) override { prints.append({x, y, text}); }
    int Columns() const override { return 48; }
};

// The timers stand still: the test calls the ticks and reads the switches.
struct Fixture {
    RecordingDisplay display;
    testsupport::FakeClock clock;
    QTimer timer1;
    QTimer timer2;
    QTimer timer3;
    clockfx::Effects effects{display, clock, timer1, timer2, timer3};

    Fixture() {
        timer1.setInterval(250);
        timer2.setInterval(50);
        timer3.setInterval(10);
        timer1.start();
    }
    void at(int h, int m, int s) { clock.time = {2006, 3, 1, h, m, s}; }
    // Rolls until the shown time is complete; false if it never settles.
    bool settle() {
        for (int i = 0; i < 100 && timer2.isActive(); ++i) {
            effects.RollTick();
        }
        return !timer2.isActive();
    }
};

} // namespace

namespace QTest {
template <> char* toString(const Print& p) {
    return qstrdup(qPrintable(QStringLiteral("(%1, %2, \"%3\")").arg(p.x).arg(p.y).arg(p.text)));
}
} // namespace QTest

class TestClockfxEffects : public QObject {
    Q_OBJECT

private slots:
    void changedCharactersRoll_data();
    void changedCharactersRoll();
    void firstTimeRollsInWhole();
    void colonsAreDarkForOneTick();
    void secondChangingMidRollJoins();
    void bannerRunsAcrossAndBack();
    void bannerRestartsWhenTimer1ComesOn();
    void rollStepSurvivesTheBanner();
};

void TestClockfxEffects::changedCharactersRoll_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("changing"); // character numbers 1..8, from the right
    QTest::newRow("12:34:59 to 12:35:00") << "12:34:59"
                                          << "12:35:00" << QList<int>{8, 7, 5};
    QTest::newRow("09:05:03 to 09:05:04") << "09:05:03"
                                          << "09:05:04" << QList<int>{8};
    QTest::newRow("23:59:59 to 00:00:00") << "23:59:59"
                                          << "00:00:00" << QList<int>{8, 7, 5, 4, 2, 1};
}

void TestClockfxEffects::changedCharactersRoll() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, changing);
    Fixture f;
    auto set = [&f](const QString& t) {
        f.at(t.mid(0, 2).toInt(), t.mid(3, 2).toInt(), t.mid(6, 2).toInt());
    };
    set(from);
    f.effects.ClockTick();
    QVERIFY(f.settle());
    QCOMPARE(f.effects.shownTime(), from);

    set(to);
    f.display.prints.clear();
    f.effects.ClockTick();
    QCOMPARE(f.display.prints, (QList<Print>{{12, 0, " "}, {30, 0, " "}}));
    QVERIFY(f.timer2.isActive());

    // Seven ticks with the old characters at rows -1..-7, seven with the new at 6..0.
    QList<Print> expected;
    for (int row = -1; row >= -7; --row) {
        for (int k : changing) {
            expected.append({(k - 1) * 6, row, from.mid(k - 1, 1)});
        }
    }
    for (int row = 6; row >= 0; --row) {
        for (int k : changing) {
            expected.append({(k - 1) * 6, row, to.mid(k - 1, 1)});
        }
    }
    f.display.prints.clear();
    for (int tick = 1; tick <= 14; ++tick) {
        QVERIFY2(f.timer2.isActive(),
                 qPrintable(QStringLiteral("stopped before tick %1").arg(tick)));
        f.effects.RollTick();
    }
    QCOMPARE(f.display.prints, expected);
    QVERIFY(!f.timer2.isActive());
    QCOMPARE(f.effects.shownTime(), to);
    QCOMPARE(f.effects.rollStep(), std::int16_t(0));

    // Settled: a further tick prints nothing.
    f.display.prints.clear();
    f.effects.RollTick();
    QVERIFY(f.display.prints.isEmpty());
}

void TestClockfxEffects::firstTimeRollsInWhole() {
    Fixture f;
    f.at(12, 34, 56);
    f.effects.ClockTick();
    f.display.prints.clear();
    for (int tick = 0; tick < 14; ++tick) {
        f.effects.RollTick();
    }
    QVERIFY(!f.timer2.isActive());
    // Nothing stood there, so leaving prints only empty texts; then all eight rise.
    for (qsizetype i = 0; i < 7 * 8; ++i) {
        QVERIFY(f.display.prints[i].text.isEmpty());
    }
    const QList<Print> arriving = f.display.prints.mid(7 * 8);
    QCOMPARE(arriving.size(), 7 * 8);
    QCOMPARE(arriving.first(), (Print{42, 6, "6"}));
    QCOMPARE(arriving.last(), (Print{0, 0, "1"}));
    QCOMPARE(arriving[6 * 8 + 5], (Print{12, 0, ":"}));
}

void TestClockfxEffects::colonsAreDarkForOneTick() {
    Fixture f;
    f.at(12, 0, 0);
    QList<QString> colons;
    auto tick = [&] {
        f.display.prints.clear();
        f.effects.ClockTick();
        QCOMPARE(f.display.prints.size(), 2);
        QCOMPARE(f.display.prints[0].x, 12);
        QCOMPARE(f.display.prints[1], (Print{30, 0, f.display.prints[0].text}));
        colons.append(f.display.prints[0].text);
    };
    for (int second = 0; second < 2; ++second) {
        f.at(12, 0, second);
        for (int quarter = 0; quarter < 4; ++quarter) {
            tick();
        }
    }
    QCOMPARE(colons, (QList<QString>{" ", ":", ":", ":", " ", ":", ":", ":"}));
}

void TestClockfxEffects::secondChangingMidRollJoins() {
    Fixture f;
    f.at(12, 34, 58);
    f.effects.ClockTick();
    QVERIFY(f.settle());
    f.at(12, 34, 59);
    f.effects.ClockTick();
    for (int tick = 0; tick < 3; ++tick) {
        f.effects.RollTick();
    }
    // Now the minute changes too: its characters join the roll at the step reached.
    f.at(12, 35, 0);
    f.effects.ClockTick();
    f.display.prints.clear();
    f.effects.RollTick();
    QCOMPARE(f.display.prints, (QList<Print>{{42, -4, "8"}, {36, -4, "5"}, {24, -4, "4"}}));
    QVERIFY(f.settle());
    QCOMPARE(f.effects.shownTime(), QStringLiteral("12:35:00"));
}

void TestClockfxEffects::bannerRunsAcrossAndBack() {
    Fixture f;
    f.at(8, 0, 0);
    f.effects.ClockTick();
    f.effects.RollTick();
    QVERIFY(f.timer2.isActive());
    f.effects.StartBanner();
    QVERIFY(f.timer3.isActive());
    QVERIFY(f.timer1.isActive());

    f.display.prints.clear();
    f.at(8, 0, 2);
    f.effects.BannerTick();
    QVERIFY(!f.timer1.isActive());
    QVERIFY(!f.timer2.isActive());
    for (int i = 0; i < 1000 && f.timer3.isActive(); ++i) {
        f.effects.BannerTick();
    }
    QVERIFY(!f.timer3.isActive());
    QCOMPARE(f.display.prints.size(), 139);
    for (qsizetype i = 0; i < f.display.prints.size(); ++i) {
        QCOMPARE(f.display.prints[i], (Print{48 - int(i), 0, "Press F1 to F7!"}));
    }
    // Back to the clock: the whole time is to roll in at the next change of second.
    QVERIFY(f.timer1.isActive());
    QVERIFY(!f.timer2.isActive());
    QCOMPARE(f.effects.shownTime(), QString());
    QCOMPARE(f.effects.latestTime(), QStringLiteral("08:00:02"));
}

void TestClockfxEffects::bannerRestartsWhenTimer1ComesOn() {
    Fixture f;
    f.effects.StartBanner();
    for (int i = 0; i < 30; ++i) {
        f.effects.BannerTick();
    }
    QCOMPARE(f.effects.bannerX(), std::int16_t(48 - 30));
    // A key handler always ends by switching Timer1 on.
    f.timer1.start();
    f.display.prints.clear();
    f.effects.BannerTick();
    QCOMPARE(f.display.prints, (QList<Print>{{48, 0, "Press F1 to F7!"}}));
    QVERIFY(!f.timer1.isActive());
}

void TestClockfxEffects::rollStepSurvivesTheBanner() {
    Fixture f;
    f.at(8, 0, 0);
    f.effects.ClockTick();
    QVERIFY(f.settle());
    f.at(8, 0, 1);
    f.effects.ClockTick();
    for (int tick = 0; tick < 3; ++tick) {
        f.effects.RollTick();
    }
    QCOMPARE(f.effects.rollStep(), std::int16_t(-3));
    f.effects.StartBanner();
    while (f.timer3.isActive()) {
        f.effects.BannerTick();
    }
    QCOMPARE(f.effects.rollStep(), std::int16_t(-3));

    // The next roll goes on from there: four more leaving steps, then seven arriving.
    f.at(8, 0, 2);
    f.effects.ClockTick();
    f.display.prints.clear();
    f.effects.RollTick();
    QCOMPARE(f.effects.rollStep(), std::int16_t(-4));
    QVERIFY(f.settle());
    QCOMPARE(f.display.prints.size(), 11 * 8);
    QCOMPARE(f.display.prints.last(), (Print{0, 0, "0"}));
}

QTEST_MAIN(TestClockfxEffects)
#include "test_clockfx_effects.moc"
