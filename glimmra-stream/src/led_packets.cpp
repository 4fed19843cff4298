#include "Glimmra/LedPackets.h"

#include <algorithm>

namespace glimmra {

namespace {

void putBig16(char* p, std::uint32_t v) {
    p[0] = static_cast<char>((v >> 8) & 0xFF);
    p[1] = static_cast<char>(v & 0xFF);
}

void putBig32(char* p, std::uint32_t v) {
    putBig16(p, v >> 16);
    putBig16(p + 2, v);
}

} // namespace

namespace ddp {

QList<QByteArray> packets(const QByteArray& data, std::uint8_t& sequence) {
    QList<QByteArray> out;
    if (sequence < 1 || sequence > 15) {
        sequence = 1;
    }
    qsizetype offset = 0;
    do {
        const qsizetype length = std::min<qsizetype>(maxDataBytes, data.size() - offset);
        const bool last = offset + length >= data.size();
        QByteArray packet(headerSize + length, '\0');
        char* h = packet.data();
        h[0] = static_cast<char>(flagVersion1 | (last ? flagPush : 0));
        h[1] = static_cast<char>(sequence);
        h[2] = static_cast<char>(typeRgb8);
        h[3] = static_cast<char>(destinationDisplay);
        putBig32(h + 4, static_cast<std::uint32_t>(offset));
        putBig16(h + 8, static_cast<std::uint32_t>(length));
        std::copy_n(data.constData() + offset, length, h + headerSize);
        out.append(packet);
        sequence = static_cast<std::uint8_t>(sequence % 15 + 1);
        offset += length;
    } while (offset < data.size());
    return out;
}

} // namespace ddp

namespace e131 {

namespace {

constexpr char acnIdentifier[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
constexpr std::uint32_t vectorRootData = 0x00000004;
constexpr std::uint32_t vectorFramingData = 0x00000002;
constexpr std::uint8_t vectorDmpSetProperty = 0x02;
constexpr std::uint32_t vectorRootExtended = 0x00000008;
constexpr std::uint32_t vectorExtendedSynchronization = 0x00000001;
constexpr int sourceNameSize = 64;

// A protocol data unit's first two bytes: the flags 0x7 and its length from there on.
void putFlagsAndLength(char* p, int length) {
    putBig16(p, 0x7000u | static_cast<std::uint32_t>(length));
}

QByteArray sourceNameBytes(const QString& name) {
    QByteArray utf8 = name.toUtf8();
    // Cut at a character boundary so that the name stays valid UTF-8 with its 0 byte.
    qsizetype end = std::min<qsizetype>(utf8.size(), sourceNameSize - 1);
    while (end > 0 && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.left(end);
}

} // namespace

int universesFor(int leds) {
    return std::max(1, (leds + ledsPerUniverse - 1) / ledsPerUniverse);
}

QList<QByteArray> packets(const QByteArray& data, int universe, std::uint8_t sequence,
                          const Source& source) {
    return packets(data, universe, sequence, source, 0, 0);
}

QList<QByteArray> packets(const QByteArray& data, int universe, std::uint8_t sequence,
                          const Source& source, std::uint8_t options, int syncUniverse) {
    QList<QByteArray> out;
    constexpr qsizetype channelsPerUniverse = qsizetype(ledsPerUniverse) * 3;
    const qsizetype count =
        std::max<qsizetype>(1, (data.size() + channelsPerUniverse - 1) / channelsPerUniverse);
    if (universe < firstUniverse || universe + count - 1 > lastUniverse || syncUniverse < 0 ||
        syncUniverse > lastUniverse) {
        return out;
    }
    const QByteArray cid = source.cid.toRfc4122();
    const QByteArray name = sourceNameBytes(source.name);
    for (int i = 0; i < count; ++i) {
        const qsizetype start = i * channelsPerUniverse;
        const qsizetype channels =
            std::clamp<qsizetype>(data.size() - start, 0, channelsPerUniverse);
        const int size = headerSize + static_cast<int>(channels);
        QByteArray packet(size, '\0');
        char* p = packet.data();
        // Root layer.
        putBig16(p + 0, 0x0010);
        putBig16(p + 2, 0x0000);
        std::copy_n(acnIdentifier, sizeof acnIdentifier, p + 4);
        putFlagsAndLength(p + 16, size - 16);
        putBig32(p + 18, vectorRootData);
        std::copy_n(cid.constData(), 16, p + 22);
        // Framing layer.
        putFlagsAndLength(p + 38, size - 38);
        putBig32(p + 40, vectorFramingData);
        std::copy_n(name.constData(), name.size(), p + 44);
        p[108] = static_cast<char>(std::min(source.priority, maxPriority));
        putBig16(p + 109, static_cast<std::uint32_t>(syncUniverse));
        p[111] = static_cast<char>(sequence);
        p[112] = static_cast<char>(options);
        putBig16(p + 113, static_cast<std::uint32_t>(universe + i));
        // DMP layer: the start code, then the channels.
        putFlagsAndLength(p + 115, size - 115);
        p[117] = static_cast<char>(vectorDmpSetProperty);
        p[118] = static_cast<char>(0xA1);
        putBig16(p + 119, 0x0000);
        putBig16(p + 121, 0x0001);
        putBig16(p + 123, static_cast<std::uint32_t>(channels + 1));
        p[125] = 0; // DMX512 null start code
        std::copy_n(data.constData() + start, channels, p + headerSize);
        out.append(packet);
    }
    return out;
}

QByteArray syncPacket(const QUuid& cid, std::uint8_t sequence, int syncUniverse) {
    if (syncUniverse < firstUniverse || syncUniverse > lastUniverse) {
        return {};
    }
    QByteArray packet(syncPacketSize, '\0');
    char* p = packet.data();
    putBig16(p + 0, 0x0010);
    std::copy_n(acnIdentifier, sizeof acnIdentifier, p + 4);
    putFlagsAndLength(p + 16, syncPacketSize - 16);
    putBig32(p + 18, vectorRootExtended);
    std::copy_n(cid.toRfc4122().constData(), 16, p + 22);
    putFlagsAndLength(p + 38, syncPacketSize - 38);
    putBig32(p + 40, vectorExtendedSynchronization);
    p[44] = static_cast<char>(sequence);
    putBig16(p + 45, static_cast<std::uint32_t>(syncUniverse));
    // Bytes 47 and 48 are reserved and stay 0.
    return packet;
}

QHostAddress multicastGroup(int universe) {
    const auto u = static_cast<quint32>(std::clamp(universe, 0, 0xFFFF));
    return QHostAddress((239u << 24) | (255u << 16) | u);
}

} // namespace e131

namespace artnet {

namespace {

constexpr char identifier[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};

// The identifier, the OpCode (little-endian, unlike the rest) and the version.
void putHeader(char* p, std::uint16_t opCode) {
    std::copy_n(identifier, sizeof identifier, p);
    p[8] = static_cast<char>(opCode & 0xFF);
    p[9] = static_cast<char>(opCode >> 8);
    putBig16(p + 10, protocolVersion);
}

} // namespace

QList<QByteArray> packets(const QByteArray& data, int portAddress, std::uint8_t sequence) {
    QList<QByteArray> out;
    constexpr qsizetype channelsPerUniverse = qsizetype(ledsPerUniverse) * 3;
    const qsizetype count =
        std::max<qsizetype>(1, (data.size() + channelsPerUniverse - 1) / channelsPerUniverse);
    if (portAddress < 0 || portAddress + count - 1 > lastPortAddress) {
        return out;
    }
    for (int i = 0; i < count; ++i) {
        const qsizetype start = i * channelsPerUniverse;
        const qsizetype used = std::clamp<qsizetype>(data.size() - start, 0, channelsPerUniverse);
        const int address = portAddress + i;
        QByteArray packet(headerSize + channels, '\0');
        char* p = packet.data();
        putHeader(p, opDmx);
        p[12] = static_cast<char>(sequence);
        p[13] = 0;                                        // physical input port
        p[14] = static_cast<char>(address & 0xFF);        // sub-net and universe
        p[15] = static_cast<char>((address >> 8) & 0x7F); // net
        putBig16(p + 16, channels);
        std::copy_n(data.constData() + start, used, p + headerSize);
        out.append(packet);
    }
    return out;
}

QByteArray syncPacket() {
    QByteArray packet(syncPacketSize, '\0');
    putHeader(packet.data(), opSync);
    return packet;
}

} // namespace artnet

} // namespace glimmra
