#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace ledlisten {

// The largest frame a receiver keeps, so that a stray offset costs no memory.
inline constexpr qsizetype maxFrameBytes = 16 * 1024 * 1024;

// Puts the packets of one protocol together into whole frames of RGB bytes.
class FrameAssembler {
public:
    virtual ~FrameAssembler() = default;
    // A packet as it came; answers a frame when this packet completes one. Packets
    // that are not of the protocol are ignored.
    virtual std::optional<QByteArray> add(const QByteArray& packet) = 0;
    // A frame still being gathered when no more packets come, if any.
    virtual std::optional<QByteArray> flush() { return std::nullopt; }
    // Whether the sender said, since the last call, that its stream ends.
    virtual bool takeStreamEnd() { return false; }
};

// DDP: data at the offsets the headers give, the frame complete with the push flag.
class DdpAssembler : public FrameAssembler {
public:
    // `maxBytes`: the largest frame it keeps; data past it is dropped.
    explicit DdpAssembler(qsizetype maxBytes = maxFrameBytes) : max_(maxBytes) {}
    std::optional<QByteArray> add(const QByteArray& packet) override;

private:
    qsizetype max_;
    QByteArray frame_;
};

// E1.31: the universes from `firstUniverse` on, 510 channels each; one frame is the
// packets of one sequence number, complete when the next number begins. Preview
// packets are no picture; the packets that end a stream end it once.
class E131Assembler : public FrameAssembler {
public:
    explicit E131Assembler(int firstUniverse, qsizetype maxBytes = maxFrameBytes)
        : first_(firstUniverse), max_(maxBytes) {}
    std::optional<QByteArray> add(const QByteArray& packet) override;
    std::optional<QByteArray> flush() override;
    bool takeStreamEnd() override;

private:
    // What the options byte makes of the packet: nothing (go on), or the answer.
    std::optional<std::optional<QByteArray>> options(unsigned flags);

    int first_;
    qsizetype max_;
    int sequence_ = -1;
    QByteArray frame_;
    bool ended_ = false;      // the last packets ended the stream
    bool endPending_ = false; // and nobody asked yet
};

// Art-Net: ArtDmx from port address `firstPortAddress` on, 510 channels each; a frame
// is the packets of one sequence number (or, without numbers, until a port address
// comes again), complete when the next begins or an ArtSync comes.
class ArtNetAssembler : public FrameAssembler {
public:
    explicit ArtNetAssembler(int firstPortAddress, qsizetype maxBytes = maxFrameBytes)
        : first_(firstPortAddress), max_(maxBytes) {}
    std::optional<QByteArray> add(const QByteArray& packet) override;
    std::optional<QByteArray> flush() override;

private:
    int first_;
    qsizetype max_;
    int sequence_ = -1;
    QList<int> seen_; // the port addresses of the frame so far
    QByteArray frame_;
};

} // namespace ledlisten
