// Ticks of the ticker with a repaint each, on a 1200 x 140 pixel widget: a short text
// against a long one, and a tick against the 10 ms timer budget. The long texts repeat
// the 22-character title, so both show the same characters and only the length
// differs; the million-character run shows that the length itself costs nothing.
#include <Glimmra/usrGlimmra.h>
#include "tickertape/glimmra_display.h"
#include "tickertape/ticker_engine.h"

#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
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

void tickAndRepaint(benchmark::State& state, int length) {
    CountingGlimmra widget;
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
    tickertape::GlimmraDisplay display(widget);
    tickertape::TickerEngine engine(display);
    if (length != 22) {
        // The title over and over: the same characters, only longer.
        const QString title = QStringLiteral("QX-Glimmra-Laufschrift");
        QString text;
        while (text.size() < length) {
            text += title;
        }
        engine.SetTypedText(text.left(length));
    }
    const int paintsBefore = widget.paints;
    for (auto _ : state) {
        engine.Tick();
        widget.repaint();
    }
    state.counters["paints/tick"] =
        static_cast<double>(widget.paints - paintsBefore) / static_cast<double>(state.iterations());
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
                nsPerTick[run.run_name.function_name].push_back(
                    run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations));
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
    if (longNs > 0 && millionNs > 0) {
        std::printf("1 000 000 chars / 10 000 chars per tick: %.2f\n", millionNs / longNs);
    }
    benchmark::Shutdown();
    return 0;
}
