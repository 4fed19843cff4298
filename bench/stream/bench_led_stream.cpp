// The GUI thread's cost of a ticker tick with the LED stream on against without: the
// ticker's own 10 ms timer drives the engine and the widget paints through the event
// loop, as in the program, while the stream looks at the widget 40 times a second and
// sends each change by DDP to a socket on the loopback that nobody reads. One benchmark
// iteration is 50 ticks (half a second); CPU time keeps other processes out of it.
// Also the cost of one frame of dotpaint's 120 x 120 canvas: capture, order, packets.
#include "support/ratio_main.h"

#include "glimmra/usrGlimmra.h"
#include "tickertape/glimmra_display.h"
#include "tickertape/ticker_engine.h"

#include <Glimmra/LedFrame.h>
#include <Glimmra/LedPackets.h>
#include <Glimmra/LedStream.h>

#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int ticksPerIteration = 50;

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

void tickerTicks(benchmark::State& state, bool streaming) {
    usrGlimmra widget;
    widget.ApplyDesign({{"columns", 120}, {"rows", 7}, {"appearance", 1}});
    widget.resize(1200, 140);
    widget.show();
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    tickertape::GlimmraDisplay display(widget);
    tickertape::TickerEngine engine(display);
    Sink sink;
    std::unique_ptr<glimmra::LedStream> stream;
    if (streaming) {
        stream = std::make_unique<glimmra::LedStream>(&widget);
        stream->setTarget(glimmra::LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"),
                          sink.port());
    }
    QTimer timer;
    timer.setInterval(10);
    QEventLoop loop;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        engine.Tick();
        if (++ticks % ticksPerIteration == 0) {
            loop.quit();
        }
    });
    timer.start();
    const std::uint64_t sentBefore = stream ? stream->framesSent() : 0;
    for (auto _ : state) {
        loop.exec();
    }
    timer.stop();
    if (stream) {
        state.counters["frames/s"] = benchmark::Counter(double(stream->framesSent() - sentBefore) /
                                                        (double(state.iterations()) * 0.5));
    }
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

BENCHMARK_CAPTURE(tickerTicks, without_stream, false)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tickerTicks, with_stream, true)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(canvasFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(
        argc, argv,
        {{"ticker tick with the LED stream on / off", "tickerTicks/with_stream",
          "tickerTicks/without_stream", 1.2}});
}
