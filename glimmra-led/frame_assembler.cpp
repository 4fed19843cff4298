#include "frame_assembler.h"

#include <algorithm>
#include <utility>

namespace ledlisten {

namespace {

unsigned byteAt(const QByteArray& p, qsizetype i) {
    return static_cast<unsigned char>(p[i]);
}

unsigned big16(const QByteArray& p, qsizetype i) {
    return byteAt(p, i) << 8 | byteAt(p, i + 1);
}

unsigned big32(const QByteArray& p, qsizetype i) {
    return big16(p, i) << 16 | big16(p, i + 2);
}

// The slots of one E1.31 universe or Art-Net port that carry LEDs: 170 LEDs of three.
constexpr int slotsPerUniverse = 510;

// Copies `length` bytes of `data` into `frame` at `offset`, growing it with dark bytes;
// false, and nothing copied, where that would pass `max`.
bool placeAt(QByteArray& frame, qsizetype max, qsizetype offset, const char* data,
             qsizetype length) {
    if (offset + length > max) {
        return false;
    }
    if (frame.size() < offset + length) {
        frame.resize(offset + length, '\0');
    }
    std::copy_n(data, length, frame.data() + offset);
    return true;
}

} // namespace

std::optional<QByteArray> DdpAssembler::add(const QByteArray& packet) {
    constexpr int header = 10;
    if (packet.size() < header || (byteAt(packet, 0) & 0xC0) != 0x40) {
        return std::nullopt;
    }
    const bool timecode = byteAt(packet, 0) & 0x10;
    const qsizetype dataStart = header + (timecode ? 4 : 0);
    const qsizetype offset = big32(packet, 4);
    const qsizetype length = std::min<qsizetype>(big16(packet, 8), packet.size() - dataStart);
    if (length < 0 || !placeAt(frame_, max_, offset, packet.constData() + dataStart, length)) {
        return std::nullopt;
    }
    if (byteAt(packet, 0) & 0x01) {
        QByteArray done = frame_;
        frame_.clear();
        return done;
    }
    return std::nullopt;
}

std::optional<QByteArray> E131Assembler::add(const QByteArray& packet) {
    constexpr int header = 126;
    static const QByteArray acn("ASC-E1.17\0\0\0", 12);
    if (packet.size() < header || packet.mid(4, 12) != acn || big32(packet, 18) != 4 ||
        big32(packet, 40) != 2 || byteAt(packet, 117) != 2 || byteAt(packet, 125) != 0) {
        return std::nullopt;
    }
    if (const std::optional<std::optional<QByteArray>> handled = options(byteAt(packet, 112))) {
        return *handled;
    }
    const int universe = static_cast<int>(big16(packet, 113));
    const int sequence = static_cast<int>(byteAt(packet, 111));
    // A universe holds 512 slots, but only 510 of them are whole LEDs; the two left over
    // would land on the next universe's first LED.
    const qsizetype channels = std::min(
        {qsizetype(big16(packet, 123)) - 1, packet.size() - header, qsizetype(slotsPerUniverse)});
    if (universe < first_ || channels < 0) {
        return std::nullopt;
    }
    std::optional<QByteArray> done;
    if (sequence != sequence_ && sequence_ >= 0) {
        done = flush();
    }
    sequence_ = sequence;
    placeAt(frame_, max_, qsizetype(universe - first_) * slotsPerUniverse,
            packet.constData() + header, channels);
    return done;
}

// A preview is not shown, and a stream's end is said once, after the frame before it.
std::optional<std::optional<QByteArray>> E131Assembler::options(unsigned flags) {
    constexpr unsigned preview = 0x80;
    constexpr unsigned terminated = 0x40;
    if (flags & terminated) {
        endPending_ = endPending_ || !ended_;
        ended_ = true;
        return flush();
    }
    ended_ = false;
    if (flags & preview) {
        return std::optional<QByteArray>();
    }
    return std::nullopt;
}

bool E131Assembler::takeStreamEnd() {
    return std::exchange(endPending_, false);
}

std::optional<QByteArray> E131Assembler::flush() {
    if (sequence_ < 0) {
        return std::nullopt;
    }
    QByteArray done = frame_;
    frame_.clear();
    sequence_ = -1;
    return done;
}

} // namespace ledlisten

namespace ledlisten {

std::optional<QByteArray> ArtNetAssembler::add(const QByteArray& packet) {
    constexpr int header = 18;
    static const QByteArray id("Art-Net\0", 8);
    if (packet.size() < 10 || !packet.startsWith(id)) {
        return std::nullopt;
    }
    const unsigned opCode = byteAt(packet, 8) | byteAt(packet, 9) << 8;
    if (opCode == 0x5200) {
        return flush();
    }
    if (opCode != 0x5000 || packet.size() < header) {
        return std::nullopt;
    }
    const int sequence = static_cast<int>(byteAt(packet, 12));
    const int address = static_cast<int>(byteAt(packet, 14) | (byteAt(packet, 15) & 0x7F) << 8);
    // The 511th and 512th channel hold no LED.
    const qsizetype channels = std::min<qsizetype>(
        {qsizetype(big16(packet, 16)), packet.size() - header, slotsPerUniverse});
    if (address < first_) {
        return std::nullopt;
    }
    std::optional<QByteArray> done;
    if (sequence_ >= 0 && (sequence != sequence_ || seen_.contains(address))) {
        done = flush();
    }
    sequence_ = sequence;
    seen_.append(address);
    placeAt(frame_, max_, qsizetype(address - first_) * slotsPerUniverse,
            packet.constData() + header, channels);
    return done;
}

std::optional<QByteArray> ArtNetAssembler::flush() {
    if (sequence_ < 0) {
        return std::nullopt;
    }
    QByteArray done = frame_;
    frame_.clear();
    seen_.clear();
    sequence_ = -1;
    return done;
}

} // namespace ledlisten
