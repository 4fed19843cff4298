// What both clocks share: the function keys, F1 and the About dialog, the layout, the icon.
#include "clockfx/frmMain.h"
#include "clockfx/icon.h"
#include "dotclock/frmMain.h"
#include "dotclock/icon.h"
#include "fake_clock.h"
#include <Glimmra/usrGlimmra.h>
#include "platform/colors.h"
#include "platform/twips.h"
#include "scripted_dialogs.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

using testsupport::ScriptedDialogs;

namespace {

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Presses = QList<Press>;

std::unique_ptr<QMainWindow> makeWindow(const QString& program, ScriptedDialogs& dialogs,
                                        testsupport::FakeClock& clock) {
    if (program == QLatin1String("dotclock")) {
        return std::make_unique<dotclock::frmMain>(dialogs, clock);
    }
    return std::make_unique<clockfx::frmMain>(dialogs, clock);
}

const QStringList programs = {QStringLiteral("dotclock"), QStringLiteral("clockfx")};

} // namespace

Q_DECLARE_METATYPE(Presses)

class TestClockWindows : public QObject {
    Q_OBJECT

private slots:
    void stepIndex_data();
    void stepIndex();
    void colourKeys_data();
    void colourKeys();
    void f7CyclesTheShape_data();
    void f7CyclesTheShape();
    void f1OpensTheAboutDialog_data();
    void f1OpensTheAboutDialog();
    void keyRestartsTheClockInterval_data();
    void keyRestartsTheClockInterval();
    void restartedIntervalLastsItsLength_data();
    void restartedIntervalLastsItsLength();
    void layoutFillsTheWindow_data();
    void layoutFillsTheWindow();
    void layoutBelowTheFrameGivesNoSize_data();
    void layoutBelowTheFrameGivesNoSize();
    void minimisedLeavesTheWidgetAlone_data();
    void minimisedLeavesTheWidgetAlone();
    void iconShowsLitLedsOnTheFace_data();
    void iconShowsLitLedsOnTheFace();
};

// The stored index itself, which the palette lookup alone would not show.
void TestClockWindows::stepIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 with Shift gives 15") << 0 << 1 << 15;
    QTest::newRow("15 plain gives 0") << 15 << 0 << 0;
    QTest::newRow("1 with all three gives 4") << 1 << 7 << 4;
    QTest::newRow("2 with Ctrl+Alt gives 7") << 2 << 6 << 7;
    QTest::newRow("10 with Shift gives 9") << 10 << 1 << 9;
}

void TestClockWindows::stepIndex() {
    QFETCH(int, index);
    QFETCH(int, shift);
    QFETCH(int, expected);
    QCOMPARE(int(clockkeys::stepIndex(static_cast<std::int16_t>(index), clockkeys::stepFor(shift))),
             expected);
}

void TestClockWindows::colourKeys_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Presses>("presses");
    QTest::addColumn<bool>("toWidget");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("index");

    struct Case {
        const char* name;
        Presses presses;
        bool toWidget;
        const char* property;
        int index;
    };
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    const QList<Case> cases = {
        {"Shift+F2 from 10 gives 9",
         {{Qt::Key_F2, Qt::ShiftModifier}},
         false,
         "LedHighBackColor",
         9},
        {"F2 from 10 gives 11", {{Qt::Key_F2}}, false, "LedHighBackColor", 11},
        {"F2 at 15 gives 0",
         {{Qt::Key_F2}, {Qt::Key_F2}, {Qt::Key_F2}, {Qt::Key_F2}, {Qt::Key_F2}, {Qt::Key_F2}},
         false,
         "LedHighBackColor",
         0},
        {"Ctrl+F3 from 14 gives 11",
         {{Qt::Key_F3, Qt::ControlModifier}},
         false,
         "LedHighBorderColor",
         11},
        {"index 1 with step -13 gives 4",
         {{Qt::Key_F4, Qt::ShiftModifier}, {Qt::Key_F4, all}},
         false,
         "LedLoBackColor",
         4},
        {"index 0 with step -1 gives 15",
         {{Qt::Key_F5, Qt::ShiftModifier},
          {Qt::Key_F5, Qt::ShiftModifier},
          {Qt::Key_F5, Qt::ShiftModifier}},
         false,
         "LedLoBorderColor",
         15},
        {"Shift+Ctrl+F5 from 2 gives 13",
         {{Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier}},
         false,
         "LedLoBorderColor",
         13},
        {"Alt+F6 from 8 gives 1", {{Qt::Key_F6, Qt::AltModifier}}, false, "BackColor", 1},
        {"Ctrl+Alt+F6 from 8 gives 13",
         {{Qt::Key_F6, Qt::ControlModifier | Qt::AltModifier}},
         false,
         "BackColor",
         13},
        {"Shift+Alt+F6 from 8 gives 15",
         {{Qt::Key_F6, Qt::ShiftModifier | Qt::AltModifier}},
         false,
         "BackColor",
         15},
        {"a key sent to the widget reaches the window first",
         {{Qt::Key_F2}},
         true,
         "LedHighBackColor",
         11},
        {"other keys leave the colours",
         {{Qt::Key_A}, {Qt::Key_Shift}},
         false,
         "LedHighBackColor",
         10},
    };
    for (const QString& program : programs) {
        for (const Case& c : cases) {
            QTest::addRow("%s: %s", qPrintable(program), c.name)
                << program << c.presses << c.toWidget << QByteArray(c.property) << c.index;
        }
    }
}

void TestClockWindows::colourKeys() {
    QFETCH(QString, program);
    QFETCH(Presses, presses);
    QFETCH(bool, toWidget);
    QFETCH(QByteArray, property);
    QFETCH(int, index);

    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* widget = window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    QVERIFY(widget);
    QWidget* target = toWidget ? static_cast<QWidget*>(widget) : window.get();
    for (const Press& p : presses) {
        QTest::keyClick(target, p.key, p.modifiers);
    }
    QCOMPARE(widget->property(property.constData()).value<QColor>(),
             platform::toQColor(platform::paletteColor(index)));
    QCOMPARE(dialogs.count(ScriptedDialogs::Kind::About), 0);
}

void TestClockWindows::f7CyclesTheShape_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const QString& program : programs) {
        QTest::addRow("%s: F7", qPrintable(program)) << program << Qt::KeyboardModifiers();
        QTest::addRow("%s: Shift+F7 also forward", qPrintable(program))
            << program << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::addRow("%s: Ctrl+Alt+F7 also forward", qPrintable(program))
            << program << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
    }
}

void TestClockWindows::f7CyclesTheShape() {
    QFETCH(QString, program);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* widget = window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    // The shape index starts at 0 but is not applied: the widget keeps its own shape.
    QCOMPARE(widget->Shape(), 2);
    QList<int> shapes;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window.get(), Qt::Key_F7, modifiers);
        shapes << widget->Shape();
    }
    QCOMPARE(shapes, (QList<int>{1, 2, 3, 0, 1}));
}

void TestClockWindows::f1OpensTheAboutDialog_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const QString& program : programs) {
        QTest::addRow("%s: F1", qPrintable(program)) << program << Qt::KeyboardModifiers();
        QTest::addRow("%s: Shift+F1", qPrintable(program))
            << program << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::addRow("%s: Ctrl+F1", qPrintable(program))
            << program << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::addRow("%s: Shift+Ctrl+Alt+F1", qPrintable(program))
            << program
            << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    }
}

void TestClockWindows::f1OpensTheAboutDialog() {
    QFETCH(QString, program);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* widget = window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    auto* timer1 = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer1 && timer1->isActive());
    const QString before = widget->property("LedHighBackColor").toString();

    bool activeWhileOpen = true;
    dialogs.whileAboutOpen = [&] { activeWhileOpen = timer1->isActive(); };
    QTest::keyClick(window.get(), Qt::Key_F1, modifiers);

    QCOMPARE(dialogs.count(ScriptedDialogs::Kind::About), 1);
    QVERIFY2(!activeWhileOpen, "the clock must stand still behind the About dialog");
    QVERIFY(timer1->isActive());
    // F1 changes nothing else, whatever modifiers are held.
    QCOMPARE(widget->property("LedHighBackColor").toString(), before);
    QCOMPARE(widget->Shape(), 2);
}

void TestClockWindows::keyRestartsTheClockInterval_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Qt::Key>("key");
    for (const QString& program : programs) {
        QTest::addRow("%s: F1", qPrintable(program)) << program << Qt::Key_F1;
        QTest::addRow("%s: F3", qPrintable(program)) << program << Qt::Key_F3;
        QTest::addRow("%s: a letter", qPrintable(program)) << program << Qt::Key_Q;
    }
}

void TestClockWindows::keyRestartsTheClockInterval() {
    QFETCH(QString, program);
    QFETCH(Qt::Key, key);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* timer1 = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    const int interval = timer1->interval();
    QSignalSpy ticks(timer1, &QTimer::timeout);

    // Press the key late in an interval: without a restart the next tick would be due
    // in less than half an interval; restarted, nearly a whole one is left.
    QVERIFY(ticks.wait(10 * interval));
    QTest::qWait(interval * 6 / 10);
    QTest::keyClick(window.get(), key);
    QVERIFY(timer1->isActive());
    QVERIFY2(timer1->remainingTime() > interval / 2,
             qPrintable(QStringLiteral("next tick due in %1 ms").arg(timer1->remainingTime())));
}

void TestClockWindows::restartedIntervalLastsItsLength_data() {
    QTest::addColumn<QString>("program");
    for (const QString& program : programs) {
        QTest::newRow(qPrintable(program)) << program;
    }
}

void TestClockWindows::restartedIntervalLastsItsLength() {
    // A timer with slack would move its deadline by up to 5 %, earlier or later; a
    // key at several points of the interval shows either.
    QFETCH(QString, program);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* timer1 = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    const int interval = timer1->interval();
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(interval * (3 + i) / 10);
        QTest::keyClick(window.get(), Qt::Key_Q);
        const int left = timer1->remainingTime();
        QVERIFY2(left <= interval && left >= interval - 20,
                 qPrintable(QStringLiteral("%1 ms left of %2").arg(left).arg(interval)));
    }
}

void TestClockWindows::layoutFillsTheWindow_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");
    for (const QString& program : programs) {
        QTest::addRow("%s: at start", qPrintable(program)) << program << QSize() << QSize(312, 131);
        QTest::addRow("%s: larger", qPrintable(program))
            << program << QSize(600, 250) << QSize(600, 250);
        QTest::addRow("%s: narrow", qPrintable(program))
            << program << QSize(40, 300) << QSize(40, 300);
        QTest::addRow("%s: tiny", qPrintable(program)) << program << QSize(1, 1) << QSize(1, 1);
        QTest::addRow("%s: empty", qPrintable(program)) << program << QSize(0, 0) << QSize(0, 0);
    }
}

void TestClockWindows::layoutFillsTheWindow() {
    QFETCH(QString, program);
    QFETCH(QSize, size);
    QFETCH(QSize, expected);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* widget = window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (size.isValid()) {
        window->resize(size);
    }
    QTRY_COMPARE(window->size(), expected);
    // Top 0, Left 0, outer size less the fixed frame: the client area exactly.
    QCOMPARE(widget->geometry(), QRect(QPoint(0, 0), expected));
    QCOMPARE(widget->Width(), platform::outerWidthTwips(window.get()) - 100);
    QCOMPARE(widget->Height(), platform::outerHeightTwips(window.get()) - 500);
}

// An outer size below the fixed frame would give a negative widget size; it gets 0.
void TestClockWindows::layoutBelowTheFrameGivesNoSize_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QSizeF>("outer");
    QTest::addColumn<QSizeF>("expected");
    for (const QString& program : programs) {
        QTest::addRow("%s: both below", qPrintable(program))
            << program << QSizeF(50, 300) << QSizeF(0, 0);
        QTest::addRow("%s: too narrow", qPrintable(program))
            << program << QSizeF(40, 2000) << QSizeF(0, 1500);
        QTest::addRow("%s: too low", qPrintable(program))
            << program << QSizeF(3100, 200) << QSizeF(3000, 0);
        QTest::addRow("%s: nothing", qPrintable(program))
            << program << QSizeF(0, 0) << QSizeF(0, 0);
    }
}

void TestClockWindows::layoutBelowTheFrameGivesNoSize() {
    QFETCH(QString, program);
    QFETCH(QSizeF, outer);
    QFETCH(QSizeF, expected);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* clockWindow = static_cast<clockkeys::ClockWindow*>(window.get());
    auto* widget = window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    // Hidden, so that no window system keeps the window from such a size.
    platform::setOuterSizeTwips(window.get(), outer.width(), outer.height());
    QCOMPARE(platform::outerWidthTwips(window.get()), outer.width());
    QCOMPARE(platform::outerHeightTwips(window.get()), outer.height());
    clockWindow->Form_Resize();
    QCOMPARE(widget->Width(), expected.width());
    QCOMPARE(widget->Height(), expected.height());
    QCOMPARE(widget->Left(), 0.0);
    QCOMPARE(widget->Top(), 0.0);
}

void TestClockWindows::minimisedLeavesTheWidgetAlone_data() {
    QTest::addColumn<QString>("program");
    for (const QString& program : programs) {
        QTest::addRow("%s", qPrintable(program)) << program;
    }
}

void TestClockWindows::minimisedLeavesTheWidgetAlone() {
    QFETCH(QString, program);
    ScriptedDialogs dialogs;
    testsupport::FakeClock clock;
    auto window = makeWindow(program, dialogs, clock);
    auto* widget = window->findChild<usrGlimmra*>(QStringLiteral("usrGlimmra1"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect before = widget->geometry();

    window->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(window->isMinimized());
    window->resize(500, 260);
    QCOMPARE(widget->geometry(), before);

    // Restoring lays it out again for the size the window now has.
    window->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!window->isMinimized());
    QTRY_COMPARE(widget->geometry(), QRect(QPoint(0, 0), window->size()));
    QCOMPARE(window->size(), QSize(500, 260));
}

void TestClockWindows::iconShowsLitLedsOnTheFace_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("size");
    for (const QString& program : programs) {
        for (int size : {16, 32, 48, 256}) {
            QTest::addRow("%s %d px", qPrintable(program), size) << program << size;
        }
    }
}

void TestClockWindows::iconShowsLitLedsOnTheFace() {
    QFETCH(QString, program);
    QFETCH(int, size);
    const QImage icon =
        program == QLatin1String("dotclock") ? dotclock::drawIcon(size) : clockfx::drawIcon(size);
    QCOMPARE(icon.size(), QSize(size, size));
    // Lit green LEDs on the grey face, at every size.
    int lit = 0;
    int face = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = icon.pixel(x, y);
            lit += qAlpha(c) == 255 && qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60 ? 1 : 0;
            face += (c & 0xFFFFFF) == 0x808080 ? 1 : 0;
        }
    }
    QVERIFY2(lit >= size * size / 100, qPrintable(QString::number(lit)));
    QVERIFY(face > 0);
}

QTEST_MAIN(TestClockWindows)
#include "test_clock_windows.moc"
