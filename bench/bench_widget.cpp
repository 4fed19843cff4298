// The widget's speed: a full repaint against one drawImage of the same size, long
// texts against short ones at the ticker's positions, one LED against the whole.
#include "support/ratio_main.h"
#include <Glimmra/usrGlimmra.h>

#include <QPainter>
#include <ctime>
#include <memory>

namespace {

std::unique_ptr<usrGlimmra> canvas() {
    auto w = std::make_unique<usrGlimmra>();
    w->SetColumns(120);
    w->SetRows(120);
    w->resize(1800, 1800);
    for (int i = 0; i < 120; i += 3) {
        w->SetLed(i, i, true);
    }
    QImage first(1800, 1800, QImage::Format_RGB32);
    w->render(&first); // the first paint draws every LED into the cache
    return w;
}

void DrawImage1800(benchmark::State& state) {
    QImage source(1800, 1800, QImage::Format_RGB32);
    source.fill(Qt::darkGray);
    QImage target(1800, 1800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(0, 0, source);
    }
}
BENCHMARK(DrawImage1800);

// render() runs the widget's own paint event on the whole widget, as a repaint does.
void FullRepaint120x120(benchmark::State& state) {
    auto w = canvas();
    QImage target(1800, 1800, QImage::Format_RGB32);
    for (auto _ : state) {
        w->render(&target);
    }
}
BENCHMARK(FullRepaint120x120);

void SetLedAndRepaint(benchmark::State& state) {
    auto w = canvas();
    QImage target(1800, 1800, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        const int x = i % 120;
        const int y = (i / 120) % 120;
        w->ToggleLed(x, y);
        const QRect r = w->LedRect(x, y);
        w->render(&target, r.topLeft(), QRegion(r));
        ++i;
    }
}
BENCHMARK(SetLedAndRepaint);

// Both texts at the same positions, stepping left one column per call as the
// ticker does: [first, last] is the span of tickerX values.
void printPath(usrGlimmra& w, const QString& text, int first, int last) {
    for (int x = first; x >= last; --x) {
        w.PrintText(x, 0, text);
    }
}

std::unique_ptr<usrGlimmra> tickerDisplay() {
    auto w = std::make_unique<usrGlimmra>();
    w->SetColumns(120);
    w->SetRows(7);
    return w;
}

// One iteration is the whole span, so that both texts are timed over the same
// positions whatever the number of iterations.
void printAtTickerPositions(benchmark::State& state, const QString& text, int first, int last) {
    const auto w = tickerDisplay();
    for (auto _ : state) {
        printPath(*w, text, first, last);
    }
}

double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Both texts in turn within each iteration, each on its own display, every path timed
// on its own: the machine's speed drifts over seconds, and two benchmarks run one after
// the other would each see another speed. The counters "long" and "short" are the CPU
// nanoseconds of one path.
void printPathsInTurn(benchmark::State& state, const QString& longer, const QString& shorter,
                      int first, int last) {
    const auto a = tickerDisplay();
    const auto b = tickerDisplay();
    double longNs = 0;
    double shortNs = 0;
    bool longFirst = false;
    for (auto _ : state) {
        // Each goes first every other time, so neither always finds the caches the
        // other left.
        longFirst = !longFirst;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isLong = (turn == 0) == longFirst;
            const double start = threadCpuNs();
            printPath(isLong ? *a : *b, isLong ? longer : shorter, first, last);
            (isLong ? longNs : shortNs) += threadCpuNs() - start;
        }
    }
    state.counters["long"] = benchmark::Counter(longNs, benchmark::Counter::kAvgIterations);
    state.counters["short"] = benchmark::Counter(shortNs, benchmark::Counter::kAvgIterations);
}

const QString shortText = QStringLiteral("QX-Glimmra-Laufschrift");

// The short text over and over, so that both show the same characters where they
// cover the display and only the length differs.
QString longText() {
    QString text;
    while (text.size() < 5461) {
        text += shortText;
    }
    return text.left(5461);
}

// The short text's whole path, from the right edge until it has left: the long text
// covers more of the display over it (22,980 LED columns against 15,840, 1.45 times
// as many), so this pair also measures the lit area.
constexpr int pathFirst = 120;
constexpr int pathLast = -131;
void PrintShortText(benchmark::State& state) {
    printAtTickerPositions(state, shortText, pathFirst, pathLast);
}
BENCHMARK(PrintShortText);
void PrintLongText(benchmark::State& state) {
    printAtTickerPositions(state, longText(), pathFirst, pathLast);
}
BENCHMARK(PrintLongText);
void PrintWholePathInTurn(benchmark::State& state) {
    printPathsInTurn(state, longText(), shortText, pathFirst, pathLast);
}
BENCHMARK(PrintWholePathInTurn);

// Where both texts cover the whole display, only the length differs.
constexpr int coveredFirst = 0;
constexpr int coveredLast = -12;
void PrintShortTextCovering(benchmark::State& state) {
    printAtTickerPositions(state, shortText, coveredFirst, coveredLast);
}
BENCHMARK(PrintShortTextCovering);
void PrintLongTextCovering(benchmark::State& state) {
    printAtTickerPositions(state, longText(), coveredFirst, coveredLast);
}
BENCHMARK(PrintLongTextCovering);
void PrintCoveringInTurn(benchmark::State& state) {
    printPathsInTurn(state, longText(), shortText, coveredFirst, coveredLast);
}
BENCHMARK(PrintCoveringInTurn);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(
        argc, argv,
        {{"full repaint vs drawImage", "FullRepaint120x120", "DrawImage1800", 3.0},
         {"5461 vs 22 characters, whole path", "PrintWholePathInTurn/long",
          "PrintWholePathInTurn/short", 1.5},
         {"5461 vs 22 characters, display covered", "PrintCoveringInTurn/long",
          "PrintCoveringInTurn/short", 1.5},
         {"one LED vs full repaint", "SetLedAndRepaint", "FullRepaint120x120", 0.01}});
}
