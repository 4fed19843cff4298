// A ticker step moves what the widget shows and prints only the column that enters. It
// must look exactly like printing the whole text again: two tickers run side by side,
// one through PrintText, the other printing every cell of the text with PrintChar,
// and after each tick their pictures, LEDs and text lines must agree. Run at scale 1
// and again under QT_SCALE_FACTOR=1.5 in an X server.
#include "print_whole.h"
#include "tickertape/glimmra_display.h"
#include "tickertape/ticker_engine.h"
#include <Glimmra/usrGlimmra.h>

#include <QScreen>
#include <QtTest>
#include <functional>

namespace {

using testsupport::devicePixels;
using testsupport::ledPattern;

// The whole text printed anew on every tick, cell by cell.
class CellByCellDisplay final : public tickertape::TickerDisplay {
public:
    explicit CellByCellDisplay(usrGlimmra& widget) : widget_(widget) {}
    int Columns() const override { return widget_.Columns(); }
    bool DoubleWidth() const override { return widget_.DoubleWidth(); }
    void PrintText(int x, int y, const QString& text) override {
        testsupport::printWhole(widget_, x, y, text);
    }
    void Clear() override { widget_.Clear(); }

private:
    usrGlimmra& widget_;
};

// Something done to both tickers before a given tick.
using Event = std::function<void(usrGlimmra&, tickertape::TickerEngine&)>;
using Events = QMap<int, Event>;

struct Ticker {
    usrGlimmra widget;
    std::unique_ptr<tickertape::TickerDisplay> display;
    std::unique_ptr<tickertape::TickerEngine> engine;
};

void setUp(Ticker& t, QSize size, const QVariantMap& design, bool cellByCell) {
    t.widget.ApplyDesign({{"columns", 120},
                          {"rows", 7},
                          {"backcolor", 0},
                          {"ledhighbordercolor", 0x8080FF},
                          {"ledlobordercolor", 0x000040},
                          {"appearance", 1}});
    t.widget.ApplyDesign(design);
    t.widget.resize(size);
    if (cellByCell) {
        t.display = std::make_unique<CellByCellDisplay>(t.widget);
    } else {
        t.display = std::make_unique<tickertape::GlimmraDisplay>(t.widget);
    }
    t.engine = std::make_unique<tickertape::TickerEngine>(*t.display);
}

} // namespace

Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Events)

class TestTickertapeScroll : public QObject {
    Q_OBJECT

private slots:
    void everyFrameAsIfPrintedWhole_data();
    void everyFrameAsIfPrintedWhole();
};

void TestTickertapeScroll::everyFrameAsIfPrintedWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVariantMap>("design");
    QTest::addColumn<Events>("events");
    const auto both = [](std::function<void(usrGlimmra&)> f) {
        return [f](usrGlimmra& w, tickertape::TickerEngine&) { f(w); };
    };
    QTest::newRow("601 x 55") << QSize(601, 55) << QVariantMap{} << Events{};
    QTest::newRow("1200 x 140") << QSize(1200, 140) << QVariantMap{} << Events{};
    QTest::newRow("1597 x 293") << QSize(1597, 293) << QVariantMap{} << Events{};
    QTest::newRow("rectangles, inverted")
        << QSize(777, 61) << QVariantMap{{"shape", 0}}
        << Events{{0, both([](usrGlimmra& w) { w.SetInverted(true); })}};
    QTest::newRow("double width, switched off halfway")
        << QSize(1001, 80) << QVariantMap{{"shape", 3}}
        << Events{{0, both([](usrGlimmra& w) { w.SetDoubleWidth(true); })},
                  {180, both([](usrGlimmra& w) { w.SetDoubleWidth(false); })}};
    QTest::newRow("double height on 14 rows")
        << QSize(900, 150) << QVariantMap{{"rows", 14}, {"shape", 1}}
        << Events{{0, both([](usrGlimmra& w) { w.SetDoubleHeight(true); })}};
    // As the menu does it, right after a tick, while the tick's changes wait for a paint.
    QTest::newRow("double height off at run time, down to 7 rows")
        << QSize(900, 150) << QVariantMap{{"rows", 14}}
        << Events{{0, both([](usrGlimmra& w) { w.SetDoubleHeight(true); })},
                  {150, [](usrGlimmra& w, tickertape::TickerEngine& e) {
                       e.Tick();
                       w.SetDoubleHeight(false);
                       w.SetRows(7);
                   }}};
    QTest::newRow("hidden LEDs and own colours")
        << QSize(700, 70) << QVariantMap{}
        << Events{{0, both([](usrGlimmra& w) {
                       for (int x = 3; x < 120; x += 7) {
                           w.SetLedVisible(x, 2, false);
                           w.SetLedBackColor(x + 1, 4, 0x00FF00);
                           w.SetLedBorderColor(x + 2, 5, 0xFF0000);
                       }
                   })}};
    QTest::newRow("pause and start jump back, a glyph and an LED change")
        << QSize(640, 58) << QVariantMap{}
        << Events{{60, [](usrGlimmra&, tickertape::TickerEngine& e) { e.Pause(); }},
                  {90, [](usrGlimmra&, tickertape::TickerEngine& e) { e.Start(); }},
                  {120, both([](usrGlimmra& w) { w.DefineChar('a', 0x7F, 0, 0x7F, 0, 0x7F, 0); })},
                  {150, both([](usrGlimmra& w) { w.SetLed(60, 3, !w.GetLed(60, 3)); })},
                  {200, [](usrGlimmra&, tickertape::TickerEngine& e) { e.Stop(); }},
                  {201, [](usrGlimmra&, tickertape::TickerEngine& e) { e.Start(); }}};
}

void TestTickertapeScroll::everyFrameAsIfPrintedWhole() {
    QFETCH(QSize, size);
    QFETCH(QVariantMap, design);
    QFETCH(Events, events);
    Ticker moved;
    Ticker whole;
    setUp(moved, size, design, false);
    setUp(whole, size, design, true);
    moved.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&moved.widget));
    // The screen is the offscreen backing store at scale 1, or the real X screen where
    // the window fits on it: what the repaints brought there.
    const QString platform = QGuiApplication::platformName();
    const bool screen =
        (platform == QLatin1String("offscreen") && moved.widget.devicePixelRatioF() == 1.0) ||
        (platform == QLatin1String("xcb") &&
         moved.widget.screen()->geometry().contains(moved.widget.frameGeometry()));
    // A whole pass of the title and a little of the next.
    const int m = moved.widget.DoubleWidth() ? 2 : 1;
    const int pass = moved.widget.Columns() + 132 * m + 20;
    for (int tick = 0; tick < pass; ++tick) {
        if (events.contains(tick)) {
            events[tick](moved.widget, *moved.engine);
            events[tick](whole.widget, *whole.engine);
        }
        moved.engine->Tick();
        whole.engine->Tick();
        QCOMPARE(moved.engine->tickerX(), whole.engine->tickerX());
        const QString expectedLeds = ledPattern(whole.widget);
        if (ledPattern(moved.widget) != expectedLeds) {
            QFAIL(qPrintable(QStringLiteral("tick %1: LEDs differ").arg(tick)));
        }
        QCOMPARE(moved.widget.TextLines(), whole.widget.TextLines());
        const QImage expected = devicePixels(whole.widget.grab());
        if (screen) {
            QCoreApplication::processEvents();
            const auto shown = [&moved] {
                return devicePixels(moved.widget.screen()->grabWindow(moved.widget.winId()));
            };
            QTRY_VERIFY2_WITH_TIMEOUT(
                shown() == expected,
                qPrintable(QStringLiteral("tick %1: the screen differs").arg(tick)), 1000);
        }
        if (devicePixels(moved.widget.grab()) != expected) {
            QFAIL(qPrintable(QStringLiteral("tick %1: the picture differs").arg(tick)));
        }
    }
}

QTEST_MAIN(TestTickertapeScroll)
#include "test_tickertape_scroll.moc"
