// Ticks of the ticker with a repaint each, on a 1200 x 140 pixel widget: a short text
// against a long one, and a tick against the 10 ms timer budget. The long texts repeat
// the 22-character title, so both show the same characters and only the length
// differs; the million-character run shows that the length itself costs nothing.
#include "tickertape/glimmra_display.h"
#include "tickertape/ticker_engine.h"
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int ticksPerRun = 10000;
constexpr double budgetNs = 10e6; // the timer's interval

// Counts the paints, so a run shows that every tick was really repainted.
class CountingGlimmra : public usrGlimmra {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        usrGlimmra::paintEvent(event);
    }
};

// A shown ticker widget of the benchmark's size with its engine on a text of `length`
// characters.
struct Ticker {
    explicit Ticker(int length);
    CountingGlimmra widget;
    std::unique_ptr<tickertape::GlimmraDisplay> display;
    std::unique_ptr<tickertape::TickerEngine> engine;
};

Ticker::Ticker(int length) {
    widget.ApplyDesign({{"columns", 120},
                        {"rows", 7},
                        {"backcolor", 0},
                        {"ledhighbordercolor", 0x8080FF},
                        {"ledlobordercolor", 0x000040},
                        {"appearance", 1}});
    widget.resize(1200, 140);
    widget.show();
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    display = std::make_unique<tickertape::GlimmraDisplay>(widget);
    engine = std::make_unique<tickertape::TickerEngine>(*display);
    if (length != 22) {
        // The title over and over: the same characters, only longer.
        const QString title = QStringLiteral("QX-Glimmra-Laufschrift");
        QString text;
        while (text.size() < length) {
            text += title;
        }
        engine->SetTypedText(text.left(length));
    }
}

void tickAndRepaint(benchmark::State& state, int length) {
    Ticker t(length);
    const int paintsBefore = t.widget.paints;
    for (auto _ : state) {
        t.engine->Tick();
        t.widget.repaint();
    }
    state.counters["paints/tick"] = static_cast<double>(t.widget.paints - paintsBefore) /
                                    static_cast<double>(state.iterations());
}

// The tick alone: the same ticks and repaints, with only the tick timed, so what the model,
// the text bookkeeping and the repaint requests cost shows apart from the paint.
void tickWithoutPaint(benchmark::State& state, int length) {
    Ticker t(length);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        t.engine->Tick();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        t.widget.repaint();
    }
}

// Keeps each run's CPU time per tick, so the ratios can be printed at the end. CPU time
// and the median of several repetitions keep other processes on the machine out of it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> nsPerTick;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // A tick timed alone has its time measured by hand, as real time.
                const bool alone = run.run_name.function_name.rfind("tickWithoutPaint", 0) == 0;
                nsPerTick[run.run_name.function_name].push_back(
                    (alone ? run.real_accumulated_time : run.cpu_accumulated_time) * 1e9 /
                    static_cast<double>(run.iterations));
            }
        }
    }
    double median(const std::string& name) {
        std::vector<double>& v = nsPerTick[name];
        if (v.empty()) {
            return 0;
        }
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

} // namespace

BENCHMARK_CAPTURE(tickAndRepaint, short_22, 22)
    ->Iterations(ticksPerRun)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tickAndRepaint, long_10000, 10000)
    ->Iterations(ticksPerRun)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(tickWithoutPaint, short_22, 22)
    ->Iterations(ticksPerRun)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tickWithoutPaint, long_10000, 10000)
    ->Iterations(ticksPerRun)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Both fill the whole display on every tick, so this compares length alone.
BENCHMARK_CAPTURE(tickAndRepaint, long_1000000, 1000000)
    ->Iterations(ticksPerRun)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double shortNs = reporter.median("tickAndRepaint/short_22");
    const double longNs = reporter.median("tickAndRepaint/long_10000");
    const double millionNs = reporter.median("tickAndRepaint/long_1000000");
    if (shortNs > 0 && longNs > 0) {
        std::printf("median CPU per tick with repaint: short %.1f us, long %.1f us\n",
                    shortNs / 1000, longNs / 1000);
        std::printf("long text / short text per tick: %.2f (target <= 1.5)\n", longNs / shortNs);
        std::printf(
            "tick with repaint / 10 ms budget: short %.3f %%, long %.3f %% (target <= 2 %%)\n",
            100.0 * shortNs / budgetNs, 100.0 * longNs / budgetNs);
    }
    const double aloneShortNs = reporter.median("tickWithoutPaint/short_22");
    const double aloneLongNs = reporter.median("tickWithoutPaint/long_10000");
    if (aloneShortNs > 0 && aloneLongNs > 0) {
        std::printf("median tick without its paint: short %.2f us, long %.2f us\n",
                    aloneShortNs / 1000, aloneLongNs / 1000);
    }
    if (longNs > 0 && millionNs > 0) {
        std::printf("1 000 000 chars / 10 000 chars per tick: %.2f\n", millionNs / longNs);
    }
    benchmark::Shutdown();
    return 0;
}
