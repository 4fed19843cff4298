#pragma once

#include "LedFrame.h"
#include "glimmra_stream_export.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class usrGlimmra;

/// @file LedStream.h
/// The stream that mirrors a usrGlimmra to a real LED matrix over the network.

namespace glimmra {

class LedStreamPrivate;

/// Follows one usrGlimmra and sends its LEDs (see captureFrame()) over UDP to a network
/// LED controller, by DDP or E1.31, while the program runs.
///
/// The stream looks at the widget at the chosen rate (while the widget is on screen,
/// only after it painted, as every change of an LED paints) and sends a frame only when
/// the picture changed: at most rate() frames a second, however often the LEDs change in
/// between, the newest picture of each interval. Everything runs on the thread the
/// stream lives on (the GUI thread) and never waits: a send that the system cannot take
/// at once (a full socket buffer) drops that frame, and the next change sends the
/// picture as it is then. E1.31 repeats an unchanged frame about once a second, as its
/// receivers expect of a live source.
///
/// Failures (an unknown host, a refused send) are reported once each with
/// errorOccurred(), in German; the stream keeps trying.
class GLIMMRA_STREAM_EXPORT LedStream : public QObject {
    Q_OBJECT

public:
    /// The network protocol of the controller.
    enum class Protocol {
        /// Distributed Display Protocol, UDP port 4048.
        Ddp,
        /// E1.31 (Streaming ACN), UDP port 5568.
        E131,
    };
    Q_ENUM(Protocol)

    /// The rate a new stream has, in frames a second.
    static constexpr int defaultRate = 40;
    /// The lowest rate; lower values count as this.
    static constexpr int minRate = 1;
    /// The highest rate; higher values count as this.
    static constexpr int maxRate = 200;

    /// A stream that follows @p widget; it sends nothing until setTarget() names a
    /// controller, and stops for good when the widget is destroyed.
    explicit LedStream(usrGlimmra* widget, QObject* parent = nullptr);
    ~LedStream() override;

    /// Sends to @p host (a name or an address) on @p port, or the protocol's own port
    /// when @p port is 0. A name is looked up without waiting; errorOccurred() tells
    /// when it is unknown.
    Q_SLOT void setTarget(glimmra::LedStream::Protocol protocol, const QString& host,
                          std::uint16_t port = 0);
    /// The protocol last set. Default Protocol::Ddp.
    Protocol protocol() const;
    /// The host last set; empty until setTarget().
    QString host() const;
    /// The port frames go to: the one set, or the protocol's own.
    std::uint16_t port() const;

    /// The first E1.31 universe, 1 to 63999; a frame fills this one and those after
    /// it. Other values are cut to the range. Default 1.
    Q_SLOT void setUniverse(int universe);
    /// The first E1.31 universe.
    int universe() const;

    /// The order and brightness of the LEDs on the matrix. Default LedMapping().
    Q_SLOT void setMapping(const glimmra::LedMapping& mapping);
    /// The mapping in use.
    LedMapping mapping() const;

    /// The most frames a second, minRate to maxRate. Default defaultRate.
    Q_SLOT void setRate(int framesPerSecond);
    /// The rate in use.
    int rate() const;

    /// The frames sent so far.
    std::uint64_t framesSent() const;
    /// The frames dropped so far because the system could not take them at once.
    std::uint64_t framesDropped() const;

Q_SIGNALS:
    /// Something went wrong: @p message says what, in German, as one sentence. Each
    /// kind of failure is reported once.
    void errorOccurred(const QString& message);
    /// A frame went out.
    void frameSent();

private:
    std::unique_ptr<LedStreamPrivate> d_;
};

} // namespace glimmra
