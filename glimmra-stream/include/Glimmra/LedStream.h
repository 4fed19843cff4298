#pragma once

#include "LedFrame.h"
#include "glimmra_stream_export.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

class usrGlimmra;

/// @file LedStream.h
/// The stream that mirrors a usrGlimmra to a real LED matrix over the network.

namespace glimmra {

class LedStreamPrivate;

/// Follows one usrGlimmra and sends its LEDs (see captureFrame()) over UDP to network
/// LED controllers, by DDP, E1.31 or Art-Net, while the program runs.
///
/// A stream sends to one controller (setTarget()) or to several (setTargets()), each
/// with its own part of the display, order and brightness, as the controllers of an LED
/// wall each drive their own panel; each frame is captured once for all of them.
///
/// The stream looks at the widget at the chosen rate (while the widget is on screen,
/// only after it painted, as every change of an LED paints) and sends a frame only when
/// the picture changed: at most rate() frames a second, however often the LEDs change in
/// between, the newest picture of each interval. The stream works on the thread it
/// lives on (the GUI thread), and hands the packets to a thread of its own that sends
/// them, so that the window neither waits on the network nor pays for it: a send that
/// the system cannot take at once (a full socket buffer) drops that frame, a frame not
/// yet out when the next one comes is replaced by it, and the next change sends the
/// picture as it is then. E1.31 repeats an unchanged frame about once a second, as its
/// receivers expect of a live source, and ends each universe's stream with three
/// packets marked Stream_Terminated when a target is dropped or replaced, when the
/// widget goes and when the application quits, so that receivers let go at once. Its
/// packets carry the CID of the user's configuration (e131::configuredCid()).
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
        /// Art-Net (ArtDmx), UDP port 6454.
        ArtNet,
    };
    Q_ENUM(Protocol)

    /// One controller: where its packets go and which LEDs of the display it shows.
    struct Target {
        /// The protocol. Default Protocol::Ddp.
        Protocol protocol = Protocol::Ddp;
        /// A host name or address; empty sends nothing. For E1.31, a multicast address
        /// or the word "multicast" sends each universe to its own group
        /// (e131::multicastGroup()).
        QString host;
        /// The UDP port; 0 for the protocol's own.
        std::uint16_t port = 0;
        /// The first universe: for E1.31 1 to 63999 (0 counts as 1), for Art-Net the
        /// port address 0 to 32767. A frame fills this one and those after it. Default 1.
        int universe = 1;
        /// The LEDs of the display this controller shows, in LED columns and rows; LEDs
        /// of it that lie off the display are sent black. A null rectangle (the default)
        /// is the whole display.
        QRect region;
        /// The order and brightness of the LEDs on this controller's matrix.
        LedMapping mapping;
        /// E1.31: the priority, 0 to 200. Default 100.
        int priority = 100;
        /// E1.31: the synchronisation universe, 1 to 63999, whose sync packet follows
        /// every frame, so that the universes of a frame switch at once; 0 (the default)
        /// sends none. Art-Net: any value but 0 sends an ArtSync after every frame.
        int syncUniverse = 0;
        /// E1.31 multicast: the hops a packet may take, 1 (the default: the local
        /// network) to 255.
        int multicastTtl = 1;
    };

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
    /// This sets the first target (see setTargets()), and keeps its other settings.
    Q_SLOT void setTarget(glimmra::LedStream::Protocol protocol, const QString& host,
                          std::uint16_t port = 0);
    /// Sends to every one of @p targets, in place of the targets before; an empty list
    /// sends nothing. A target before that is not among them any more ends its stream.
    /// Default: one target with no host.
    void setTargets(const QList<Target>& targets);
    /// The targets in use.
    QList<Target> targets() const;
    /// The protocol of the first target. Default Protocol::Ddp.
    Protocol protocol() const;
    /// The host of the first target; empty until setTarget().
    QString host() const;
    /// The port the first target's frames go to: the one set, or the protocol's own.
    std::uint16_t port() const;

    /// The first universe of the first target, 0 to 63999 (see Target::universe); a
    /// frame fills this one and those after it. Other values are cut to the range.
    /// Default 1.
    Q_SLOT void setUniverse(int universe);
    /// The first universe of the first target.
    int universe() const;

    /// The order and brightness of the LEDs on the first target's matrix. Default
    /// LedMapping().
    Q_SLOT void setMapping(const glimmra::LedMapping& mapping);
    /// The first target's mapping.
    LedMapping mapping() const;

    /// The most frames a second, minRate to maxRate. Default defaultRate.
    Q_SLOT void setRate(int framesPerSecond);
    /// The rate in use.
    int rate() const;

    /// The frames sent so far (a frame that went to several targets counts once).
    std::uint64_t framesSent() const;
    /// The frames dropped so far because the system could not take them at once (or a
    /// newer one came before they went out).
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
