// The GUI thread's cost of a ticker tick with the LED stream on against off. The
// ticker's own 10 ms timer drives the engine and the widget paints through the event
// loop, as in the program; with the stream on, it looks at the widget 40 times a second
// and sends each change by DDP to one socket on the loopback that nobody reads, or
// to four, each a quarter of the ticker's columns, as a wall of four controllers (the
// kernel's loopback delivery is charged to the sending thread, the stream's own, more
// than a real network card costs). Blocks of 50 ticks (half a second) alternate off and on, each
// measured as the thread's own CPU time; the ratio is the median of the ratios of neighbouring
// blocks, so that a machine whose load drifts moves both sides of each ratio alike. Also one frame
// of dotpaint's 120 x 120 canvas: capture, order, packets.
#include "tickertape/glimmra_display.h"
#include "tickertape/ticker_engine.h"
#include <Glimmra/usrGlimmra.h>

#include <Glimmra/LedFrame.h>
#include <Glimmra/LedPackets.h>
#include <Glimmra/LedStream.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int ticksPerBlock = 50;
constexpr double targetRatio = 1.2;

// A UDP port on the loopback that takes datagrams and never reads them; the kernel
// drops what its buffer cannot hold, so no receiving work lands on this thread.
class Sink {
public:
    Sink() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~Sink() { ::close(fd_); }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Ratios {
    std::vector<double> offNsPerTick;
    std::vector<double> onNsPerTick;
    double framesPerSecond = 0;
};
std::map<int, Ratios> byOutputs;

void tickerTicks(benchmark::State& state) {
    const int outputs = int(state.range(0));
    Ratios& r = byOutputs[outputs];
    usrGlimmra widget;
    widget.ApplyDesign({{"columns", 120}, {"rows", 7}, {"appearance", 1}});
    widget.resize(1200, 140);
    widget.show();
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    tickertape::GlimmraDisplay display(widget);
    tickertape::TickerEngine engine(display);
    std::vector<std::unique_ptr<Sink>> sinks;
    for (int i = 0; i < outputs; ++i) {
        sinks.push_back(std::make_unique<Sink>());
    }
    QTimer timer;
    timer.setInterval(10);
    QEventLoop loop;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        engine.Tick();
        if (++ticks % ticksPerBlock == 0) {
            loop.quit();
        }
    });
    timer.start();
    loop.exec(); // a first block to settle
    std::uint64_t frames = 0;
    for (auto _ : state) {
        double start = threadCpuNs();
        loop.exec();
        r.offNsPerTick.push_back((threadCpuNs() - start) / ticksPerBlock);

        // Several outputs are a wall: each sends its own columns of the display.
        glimmra::LedStream stream(&widget);
        QList<glimmra::LedStream::Target> targets;
        const int width = widget.Columns() / outputs;
        for (int i = 0; i < outputs; ++i) {
            glimmra::LedStream::Target t;
            t.host = QStringLiteral("127.0.0.1");
            t.port = sinks[std::size_t(i)]->port();
            if (outputs > 1) {
                t.region = QRect(i * width, 0, width, widget.Rows());
            }
            targets.append(t);
        }
        stream.setTargets(targets);
        start = threadCpuNs();
        loop.exec();
        r.onNsPerTick.push_back((threadCpuNs() - start) / ticksPerBlock);
        frames += stream.framesSent();
    }
    timer.stop();
    r.framesPerSecond = double(frames) / (double(state.iterations()) * ticksPerBlock / 100.0);
    state.counters["frames/s"] = r.framesPerSecond;
}

void canvasFrame(benchmark::State& state) {
    usrGlimmra widget;
    widget.SetColumns(120);
    widget.SetRows(120);
    for (int i = 0; i < 120 * 120; i += 3) {
        widget.SetLedBackColor(i % 120, i / 120, glimmra::rgb(i % 256, 40, 200));
    }
    glimmra::LedMapping mapping;
    mapping.layout = glimmra::LedLayout::Serpentine;
    std::uint8_t sequence = 1;
    for (auto _ : state) {
        const QByteArray frame =
            glimmra::mapFrame(glimmra::captureFrame(widget), 120, 120, mapping);
        benchmark::DoNotOptimize(glimmra::ddp::packets(frame, sequence));
    }
}

} // namespace

BENCHMARK(tickerTicks)->Arg(1)->Arg(4)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(canvasFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool met = true;
    for (const auto& [outputs, r] : byOutputs) {
        const double off = median(r.offNsPerTick);
        const double on = median(r.onNsPerTick);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < r.offNsPerTick.size(); ++i) {
            ratios.push_back(r.onNsPerTick[i] / r.offNsPerTick[i]);
        }
        const double ratio = median(ratios);
        met = met && ratio <= targetRatio;
        std::printf("\nticker tick on the GUI thread, %d output(s): %.1f us without the stream, "
                    "%.1f us with it (%.1f frames a second)\n",
                    outputs, off / 1000, on / 1000, r.framesPerSecond);
        std::printf("ticker tick with the LED stream to %d output(s) on / off = %.4f "
                    "(target <= %.4f) %s\n",
                    outputs, ratio, targetRatio, ratio <= targetRatio ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
