#pragma once

#include "glimmra_stream_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <cstdint>

/// @file LedPackets.h
/// The UDP packets of the two LED network protocols, DDP and E1.31 (sACN).

namespace glimmra {

/// The Distributed Display Protocol: a 10-byte header, then the data.
namespace ddp {

/// The UDP port DDP receivers listen on.
inline constexpr std::uint16_t defaultPort = 4048;
/// The size of the header of a packet without time code.
inline constexpr int headerSize = 10;
/// The most data bytes a packet carries (480 RGB LEDs), so that it fits one
/// Ethernet frame.
inline constexpr int maxDataBytes = 1440;
/// Header byte 0: protocol version 1.
inline constexpr std::uint8_t flagVersion1 = 0x40;
/// Header byte 0: the last packet of a frame; the receiver shows what it holds.
inline constexpr std::uint8_t flagPush = 0x01;
/// Header byte 2: RGB, 8 bits a channel.
inline constexpr std::uint8_t typeRgb8 = 0x0B;
/// Header byte 3: the receiver's default output device.
inline constexpr std::uint8_t destinationDisplay = 0x01;

/// The packets of one frame of @p data: each carries at most maxDataBytes, its byte
/// offset in the frame (bytes 4 to 7) and its length (bytes 8 and 9), both big-endian;
/// the last has the push flag. The sequence number (header byte 1, 1 to 15) starts at
/// @p sequence and goes up by one a packet, from 15 back to 1; @p sequence is set to
/// the one the next packet uses. Empty data gives one packet of no data, with push.
GLIMMRA_STREAM_EXPORT QList<QByteArray> packets(const QByteArray& data, std::uint8_t& sequence);

} // namespace ddp

/// E1.31, Streaming ACN: DMX512 universes of 512 channels over UDP.
namespace e131 {

/// The UDP port E1.31 receivers listen on.
inline constexpr std::uint16_t defaultPort = 5568;
/// The RGB LEDs of one universe (510 of its 512 channels).
inline constexpr int ledsPerUniverse = 170;
/// The first and last universe numbers.
inline constexpr int firstUniverse = 1;
/// The last universe number.
inline constexpr int lastUniverse = 63999;
/// The size of a packet's layers before the channel data.
inline constexpr int headerSize = 126;
/// The priority of the data, as the protocol's default.
inline constexpr std::uint8_t defaultPriority = 100;

/// What names the sender in every packet.
struct Source {
    /// The component identifier, the same in every packet of one sender.
    QUuid cid;
    /// The sender's name for people, at most 63 bytes of UTF-8 (longer is cut at a
    /// character boundary).
    QString name = QStringLiteral("glimmra");
    /// The priority, 0 to 200.
    std::uint8_t priority = defaultPriority;
};

/// The number of universes @p leds RGB LEDs fill, at least one.
GLIMMRA_STREAM_EXPORT int universesFor(int leds);

/// The data packets of one frame of RGB @p data: ledsPerUniverse LEDs a universe, in
/// universes from @p universe on, each carrying as many channels as it has data for,
/// all with the sequence number @p sequence. Empty data gives one packet without
/// channels. A frame that would pass lastUniverse gives no packets.
GLIMMRA_STREAM_EXPORT QList<QByteArray> packets(const QByteArray& data, int universe,
                                                std::uint8_t sequence, const Source& source);

} // namespace e131

} // namespace glimmra
