// The widget's speed: a full repaint against one drawImage of the same size, long
// texts against short ones at the ticker's positions, one LED against the whole.
#include <Glimmra/usrGlimmra.h>
#include "support/ratio_main.h"

#include <QPainter>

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
// ticker does: [first, last] is the span of tickerX values. One iteration is the whole
// span, so that both texts are timed over the same positions whatever the number of
// iterations.
void printAtTickerPositions(benchmark::State& state, const QString& text, int first, int last) {
    usrGlimmra w;
    w.SetColumns(120);
    w.SetRows(7);
    for (auto _ : state) {
        for (int x = first; x >= last; --x) {
            w.PrintText(x, 0, text);
        }
    }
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
// covers more of the display over it, so this pair also measures the lit area.
void PrintShortText(benchmark::State& state) {
    printAtTickerPositions(state, shortText, 120, -131);
}
BENCHMARK(PrintShortText);
void PrintLongText(benchmark::State& state) {
    printAtTickerPositions(state, longText(), 120, -131);
}
BENCHMARK(PrintLongText);

// Where both texts cover the whole display, only the length differs.
void PrintShortTextCovering(benchmark::State& state) {
    printAtTickerPositions(state, shortText, 0, -12);
}
BENCHMARK(PrintShortTextCovering);
void PrintLongTextCovering(benchmark::State& state) {
    printAtTickerPositions(state, longText(), 0, -12);
}
BENCHMARK(PrintLongTextCovering);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(
        argc, argv,
        {{"full repaint vs drawImage", "FullRepaint120x120", "DrawImage1800", 3.0},
         {"5461 vs 22 characters, whole path", "PrintLongText", "PrintShortText", 1.5},
         {"5461 vs 22 characters, display covered", "PrintLongTextCovering",
          "PrintShortTextCovering", 1.5},
         {"one LED vs full repaint", "SetLedAndRepaint", "FullRepaint120x120", 0.01}});
}
