// What reaches the screen: whatever the order of changes, paints, grabs, queued calls
// and event processing, once the event loop has run the window shows the widget's
// state. The screen is the window's backing store, read with QScreen::grabWindow;
// grab() alone would paint afresh and hide what the window really shows.
#include <Glimmra/usrGlimmra.h>

#include <QScreen>
#include <QtTest>
#include <functional>
#include <random>

namespace {

using Change = std::function<void(usrGlimmra&)>;

// One step of a script: a change made at once or from a queued call, or something
// that paints or runs the event loop.
struct Step {
    enum Kind {
        Now,
        Queued,
        Repaint,
        RepaintLed,
        Update,
        UpdateLed,
        Grab,
        Render,
        ProcessEvents,
    } kind;
    Change change{};
    QPoint led{};
};
using Script = QList<Step>;

void setUp(usrGlimmra& w) {
    w.SetColumns(60);
    w.SetRows(15);
    w.SetBackColor(0x808080);
    w.SetLedHighBackColor(0x00FF00);
    w.SetLedHighBorderColor(0x00FFFF);
    w.SetLedLoBackColor(0x008000);
    w.SetLedLoBorderColor(0x004000);
    w.resize(600, 150);
}

QImage pixels(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

QImage onScreen(usrGlimmra& w) {
    return pixels(w.screen()->grabWindow(w.winId()));
}

// LEDs whose centre differs between two pictures, for a readable failure.
QString staleLeds(const usrGlimmra& w, const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) {
        return QStringLiteral("the screen shows %1 x %2 pixels, the widget %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    const qreal dpr = w.devicePixelRatioF();
    int stale = 0;
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            const QPointF c = QRectF(w.LedRect(x, y)).center() * dpr;
            stale += shown.pixel(c.toPoint()) != expected.pixel(c.toPoint());
        }
    }
    return QStringLiteral("%1 LEDs stale on screen").arg(stale);
}

// Numbers from the seed alone, the same with every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::mt19937 engine_;
};

Change randomChange(Dice& dice) {
    const int x = dice.between(-3, 62);
    const int y = dice.between(-3, 16);
    static const QStringList texts = {QStringLiteral("Hello World"), QStringLiteral("09:05:03"),
                                      QStringLiteral("A"), QStringLiteral("Grüße €"),
                                      QStringLiteral("  Press     F1-F7  ")};
    switch (dice.below(14)) {
    case 0:
    case 1:
    case 2: {
        const QString text = texts[dice.below(texts.size())];
        return [=](usrGlimmra& w) { w.PrintText(x - 20, y - 4, text); };
    }
    case 3:
    case 4: {
        const bool on = dice.below(2);
        return [=](usrGlimmra& w) { w.SetLed(x, y, on); };
    }
    case 5:
        return [=](usrGlimmra& w) { w.ToggleLed(x, y); };
    case 6: {
        const quint32 colour = dice.below(2) ? 0xFF0000 : 0x0000FF;
        return [=](usrGlimmra& w) { w.SetLedBackColor(x, y, colour); };
    }
    case 7: {
        const quint32 colour = dice.below(2) ? 0xFFFFFF : 0x000000;
        return [=](usrGlimmra& w) { w.SetLedBorderColor(x, y, colour); };
    }
    case 8: {
        const bool visible = dice.below(2);
        return [=](usrGlimmra& w) { w.SetLedVisible(x, y, visible); };
    }
    case 9: {
        // A whole column of changes, one by one, as a stroke in a paint program makes.
        const bool on = dice.below(2);
        return [=](usrGlimmra& w) {
            for (int row = 0; row < 15; ++row) {
                w.SetLed(x, row, on);
            }
        };
    }
    case 10:
        switch (dice.below(4)) {
        case 0:
            return [](usrGlimmra& w) { w.RotateLeft(); };
        case 1:
            return [](usrGlimmra& w) { w.MoveDown(); };
        case 2:
            return [](usrGlimmra& w) { w.Clear(); };
        default:
            return [](usrGlimmra& w) { w.SetAllLeds(true); };
        }
    case 11:
        return [=](usrGlimmra& w) { w.SetShape(x & 3); };
    case 12: {
        const quint32 colour = dice.below(2) ? 0x00FF00 : 0x00FFFF;
        return [=](usrGlimmra& w) { w.SetLedHighBackColor(colour); };
    }
    default: {
        const bool inverted = dice.below(2);
        return [=](usrGlimmra& w) {
            w.SetInverted(inverted);
            w.PrintChar(x, y, 'X');
            w.SetInverted(false);
        };
    }
    }
}

Script randomScript(std::uint32_t seed) {
    Dice dice(seed);
    Script script;
    const int length = dice.between(5, 40);
    for (int i = 0; i < length; ++i) {
        const QPoint led(dice.below(60), dice.below(15));
        switch (dice.below(10)) {
        case 0:
        case 1:
        case 2:
            script.append({Step::Now, randomChange(dice)});
            break;
        case 3:
            script.append({Step::Queued, randomChange(dice)});
            break;
        case 4:
            script.append(Step{Step::Repaint});
            break;
        case 5:
            script.append({Step::RepaintLed, {}, led});
            break;
        case 6:
            script.append({dice.below(2) ? Step::Update : Step::UpdateLed, {}, led});
            break;
        case 7:
            script.append(Step{Step::Grab});
            break;
        case 8:
            script.append(Step{Step::Render});
            break;
        default:
            script.append(Step{Step::ProcessEvents});
            break;
        }
    }
    return script;
}

const Change helloWorld = [](usrGlimmra& w) { w.PrintText(0, 0, QStringLiteral("Hello World")); };

// The same text printed at a column, as a ticker moves it one column a step.
Change textAt(int x) {
    return [x](usrGlimmra& w) { w.PrintText(x, 4, QStringLiteral("Hello World")); };
}

// A widget of its own over LEDs and gaps of the text's line, shown or hidden; painted
// alone at once where asked, so that its pixels are in the window without the LEDs'.
Change cover(bool shown, bool paintAlone = false) {
    return [=](usrGlimmra& w) {
        auto* over = w.findChild<QWidget*>(QStringLiteral("cover"));
        if (over == nullptr) {
            over = new QWidget(&w);
            over->setObjectName(QStringLiteral("cover"));
            over->setAutoFillBackground(true);
            QPalette palette = over->palette();
            palette.setColor(QPalette::Window, Qt::red);
            over->setPalette(palette);
            over->setGeometry(305, 45, 63, 31);
            over->hide();
        }
        over->setVisible(shown);
        if (shown && paintAlone && w.isVisible()) {
            over->repaint();
        }
    };
}

} // namespace

Q_DECLARE_METATYPE(Script)

class TestWidgetScreen : public QObject {
    Q_OBJECT

private slots:
    void screenShowsTheState_data();
    void screenShowsTheState();
    void movingTextInAWindowWithAlpha();
};

void TestWidgetScreen::screenShowsTheState_data() {
    QTest::addColumn<Script>("script");
    QTest::newRow("text, then a synchronous repaint of one LED")
        << Script{{Step::Now, helloWorld}, {Step::RepaintLed, {}, QPoint(3, 3)}};
    QTest::newRow("one LED, then a queued text") << Script{
        {Step::Now, [](usrGlimmra& w) { w.SetLed(59, 14, true); }}, {Step::Queued, helloWorld}};
    QTest::newRow("text, then a grab")
        << Script{{Step::Now, helloWorld}, {Step::Grab}, {Step::ProcessEvents}};
    QTest::newRow("text, then render, then more text") << Script{
        {Step::Now, helloWorld}, {Step::Render}, {Step::Now, [](usrGlimmra& w) {
                                                      w.PrintText(0, 8, QStringLiteral("09:05:03"));
                                                  }}};
    QTest::newRow("text from inside processEvents")
        << Script{{Step::Queued, helloWorld}, {Step::ProcessEvents}, {Step::RepaintLed, {}, {}}};
    // What another widget leaves in the window must not stay when the moved text is
    // repainted: whether it was painted with the LEDs or alone, shown or hidden.
    const Script moving{{Step::Now, textAt(30)},
                        {Step::ProcessEvents},
                        {Step::Now, textAt(29)},
                        {Step::ProcessEvents}};
    QTest::newRow("a moving text, a widget shown over it, then hidden")
        << moving +
               Script{{Step::Now, cover(true)}, {Step::Now, textAt(28)}, {Step::ProcessEvents},
                      {Step::Now, textAt(27)},  {Step::ProcessEvents},   {Step::Now, cover(false)},
                      {Step::Now, textAt(26)},  {Step::ProcessEvents},   {Step::Now, textAt(25)}};
    QTest::newRow("a moving text, a widget over it painted alone, hidden with the next step")
        << moving + Script{{Step::Now, cover(true, true)},
                           {Step::Now, cover(false)},
                           {Step::Now, textAt(28)},
                           {Step::ProcessEvents},
                           {Step::Now, textAt(27)}};
    QTest::newRow("a moving text, a widget over it painted alone, hidden after the next step")
        << moving + Script{{Step::Now, cover(true, true)}, {Step::Now, textAt(28)},
                           {Step::Now, cover(false)},      {Step::ProcessEvents},
                           {Step::Now, textAt(27)},        {Step::ProcessEvents}};
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        QTest::addRow("random interleaving, seed %u", seed) << randomScript(seed);
    }
}

void TestWidgetScreen::screenShowsTheState() {
    QFETCH(Script, script);
    usrGlimmra w;
    usrGlimmra fresh; // never shown: given the same changes, then painted afresh
    setUp(w);
    setUp(fresh);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();

    QImage sink(w.size() * w.devicePixelRatio(), QImage::Format_RGB32);
    for (const Step& step : script) {
        // A change reaches the model widget when it really runs on the shown one.
        const auto both = [&w, &fresh, change = step.change] {
            change(w);
            change(fresh);
        };
        switch (step.kind) {
        case Step::Now:
            both();
            break;
        case Step::Queued:
            QMetaObject::invokeMethod(&w, both, Qt::QueuedConnection);
            break;
        case Step::Repaint:
            w.repaint();
            break;
        case Step::RepaintLed:
            w.repaint(w.LedRect(step.led.x(), step.led.y()));
            break;
        case Step::Update:
            w.update();
            break;
        case Step::UpdateLed:
            w.update(w.LedRect(step.led.x(), step.led.y()));
            break;
        case Step::Grab:
            w.grab();
            break;
        case Step::Render:
            w.render(&sink);
            break;
        case Step::ProcessEvents:
            QCoreApplication::processEvents();
            break;
        }
    }
    // Let every queued call and asked repaint run.
    QTest::qWait(50);

    const QImage expected = pixels(fresh.grab());
    QCOMPARE(pixels(w.grab()), expected);
    QTRY_VERIFY2_WITH_TIMEOUT(onScreen(w) == expected,
                              qPrintable(staleLeds(w, onScreen(w), expected)), 1000);
}

// A window with alpha has each region it repaints cleared first, so no paint there may
// count on the last picture.
void TestWidgetScreen::movingTextInAWindowWithAlpha() {
    usrGlimmra w;
    setUp(w);
    w.setAttribute(Qt::WA_TranslucentBackground);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int x = 30; x > 20; --x) {
        textAt(x)(w);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    const QImage expected = pixels(w.grab());
    QTRY_VERIFY2_WITH_TIMEOUT(onScreen(w) == expected,
                              qPrintable(staleLeds(w, onScreen(w), expected)), 1000);
}

QTEST_MAIN(TestWidgetScreen)
#include "test_widget_screen.moc"
