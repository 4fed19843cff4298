// Painting stays instant on a maximised window: one paint event with its repaint on a
// 120 x 120 canvas of 1800 x 1800 pixels, against one full repaint of that canvas.
// The goal is a ratio of at most 1/100, measured with both taken in turns.
#include "dotpaint/frmMain.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int canvasPixels = 1800;
constexpr int paintEvents = 10000;

class NoDialogs final : public platform::Dialogs {
public:
    platform::MessageResult messageBox(const QString&, const QString&,
                                       platform::MessageButtons) override {
        return platform::MessageResult::Ok;
    }
    std::optional<QString> inputBox(const QString&, const QString&) override { return {}; }
    std::optional<platform::Color> chooseColor() override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    void showAbout() override {}
};

// Counts the paint events a widget gets, so the figures show that each event repainted.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
    long paints = 0;
};

// A shown window whose canvas is 1800 x 1800 pixels, with its first paint done, and
// the two things the benchmarks time on it.
class BigCanvas {
public:
    explicit BigCanvas(benchmark::State& state)
        : window(std::make_unique<dotpaint::frmMain>(dialogs)) {
        const double side = canvasPixels * platform::twipsPerPixel;
        platform::setOuterSizeTwips(window.get(), side + 2315, side + 2275);
        window->show();
        QCoreApplication::processEvents();
        if (canvas->size() != QSize(canvasPixels, canvasPixels)) {
            state.SkipWithError("the canvas is not 1800 x 1800 pixels");
        }
        canvas->installEventFilter(&counter);
    }

    // A drag with the left button, a new LED each event, and the repaint it asks for.
    // The widget asks for its repaint while it handles the event, so one pass of the
    // event loop paints it.
    void paintEvent() {
        const int x = events % 120;
        const int y = (events / 120) % 120;
        const QRect led = canvas->LedRect(x, y);
        const QPointF at(led.left() + led.width() / 2, led.top() + led.height() / 2);
        QMouseEvent event(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
        QCoreApplication::processEvents();
        ++events;
    }
    // A new unlit colour makes every LED draw again, as after CLS.
    void fullRepaint() {
        canvas->SetLedLoBackColor(flip ? 0x00E0E0E0 : 0x00FFFFFF);
        flip = !flip;
        QCoreApplication::processEvents();
    }
    bool painted() const {
        return canvas->GetLedBackColor(0, 0) == window->shBackColor->FillColor();
    }

    NoDialogs dialogs;
    std::unique_ptr<dotpaint::frmMain> window;
    usrGlimmra* canvas = window->usrGlimmra1;
    PaintCounter counter;
    int events = 0;

private:
    bool flip = false;
};

void BM_PaintEvent(benchmark::State& state) {
    BigCanvas big(state);
    for (auto _ : state) {
        big.paintEvent();
    }
    if (!big.painted()) {
        state.SkipWithError("the events did not paint");
    }
    // Shows that each event was repainted.
    state.counters["repaints_per_event"] = static_cast<double>(big.counter.paints) / big.events;
}
BENCHMARK(BM_PaintEvent)->Iterations(paintEvents)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    BigCanvas big(state);
    for (auto _ : state) {
        big.fullRepaint();
    }
    state.counters["repaints"] = static_cast<double>(big.counter.paints) / state.iterations();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Both in turn on one window: a run of paint events, then one full repaint, each timed
// on its own. The machine's speed drifts over seconds, and the two benchmarks above,
// run one after the other, may each see another speed; taken in turns both see the same.
// Every event paints an LED not yet painted: 280 turns of 50 cover 14,000 of 14,400.
constexpr int eventsPerTurn = 50;
constexpr int turns = 280;
void BM_InTurn(benchmark::State& state) {
    BigCanvas big(state);
    using Clock = std::chrono::steady_clock;
    Clock::duration events{};
    Clock::duration fulls{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int k = 0; k < eventsPerTurn; ++k) {
            big.paintEvent();
        }
        const auto between = Clock::now();
        big.fullRepaint();
        events += between - start;
        fulls += Clock::now() - between;
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double taken = static_cast<double>(state.iterations());
    state.counters["event_s"] = seconds(events) / (taken * eventsPerTurn);
    state.counters["full_s"] = seconds(fulls) / taken;
    // One paint for each event and one for the full repaint: eventsPerTurn + 1.
    state.counters["repaints_per_turn"] = static_cast<double>(big.counter.paints) / taken;
}
BENCHMARK(BM_InTurn)->Iterations(turns)->Unit(benchmark::kMillisecond);

// Reports as usual and keeps the time per iteration of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
                for (const auto& [name, counter] : run.counters) {
                    seconds[run.benchmark_name() + "/" + name] = counter.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto event = reporter.seconds.find("BM_PaintEvent/iterations:10000");
    const auto full = reporter.seconds.find("BM_FullRepaint/min_time:1.000");
    if (event != reporter.seconds.end() && full != reporter.seconds.end()) {
        std::printf("one after the other: paint event %.1f us, full repaint %.1f us, "
                    "ratio 1/%.0f\n",
                    event->second * 1e6, full->second * 1e6, full->second / event->second);
    }
    const auto turnEvent = reporter.seconds.find("BM_InTurn/iterations:280/event_s");
    const auto turnFull = reporter.seconds.find("BM_InTurn/iterations:280/full_s");
    if (turnEvent == reporter.seconds.end() || turnFull == reporter.seconds.end()) {
        std::printf("ratio: not measured (run BM_InTurn)\n");
        return 1;
    }
    const double ratio = turnEvent->second / turnFull->second;
    std::printf("in turn: one paint event with its repaint: %.1f us, full repaint: %.1f us, "
                "ratio 1/%.0f (goal: at most 1/100) %s\n",
                turnEvent->second * 1e6, turnFull->second * 1e6, 1.0 / ratio,
                ratio <= 0.01 ? "met" : "NOT met");
    benchmark::Shutdown();
    return ratio <= 0.01 ? 0 : 2;
}
