#pragma once

#include "glimmra_stream_export.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUuid>
#include <cstdint>

/// @file LedPackets.h
/// The UDP packets of the LED network protocols: DDP, E1.31 (sACN) and Art-Net.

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
/// The highest priority.
inline constexpr std::uint8_t maxPriority = 200;
/// The size of a synchronisation packet.
inline constexpr int syncPacketSize = 49;
/// Options bit: the data is a preview, for a visualiser, not for the LEDs.
inline constexpr std::uint8_t optionPreview = 0x80;
/// Options bit: the source ends this universe's stream; a receiver lets it go at once
/// instead of after its timeout. A source sends three such packets a universe.
inline constexpr std::uint8_t optionStreamTerminated = 0x40;
/// The packets with optionStreamTerminated a source sends per universe at its end.
inline constexpr int terminatedPackets = 3;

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

/// As packets() above, with the options byte @p options (optionPreview,
/// optionStreamTerminated) and the synchronisation universe @p syncUniverse (0 for
/// none, else 1 to lastUniverse), which tells receivers to hold the data until the sync
/// packet of that universe comes (see syncPacket()).
GLIMMRA_STREAM_EXPORT QList<QByteArray> packets(const QByteArray& data, int universe,
                                                std::uint8_t sequence, const Source& source,
                                                std::uint8_t options, int syncUniverse);

/// The synchronisation packet of @p syncUniverse (1 to lastUniverse) with its own
/// sequence number @p sequence, which a sender sends after all universes of a frame so
/// that receivers show them at once. Empty for a universe out of range.
GLIMMRA_STREAM_EXPORT QByteArray syncPacket(const QUuid& cid, std::uint8_t sequence,
                                            int syncUniverse);

/// The multicast group of @p universe, 239.255.hi.lo from its high and low byte: a
/// receiver joins the groups of the universes it shows.
GLIMMRA_STREAM_EXPORT QHostAddress multicastGroup(int universe);

/// The name of the file that keeps the CID of the user's programs:
/// `glimmra/e131-cid` in the user's configuration folder (`$XDG_CONFIG_HOME`, else
/// `~/.config`), as QStandardPaths::GenericConfigLocation names it.
GLIMMRA_STREAM_EXPORT QString cidFileName();

/// The CID of this user's configuration, the same for every program and every run, so
/// that receivers see one source that comes back rather than a new one each start. It
/// is read from cidFileName(); when that file is missing it is made with a new random
/// CID, atomically, so that programs starting at once agree on one. A file that does not
/// hold a CID is replaced by a new one; where the file can be neither read nor made
/// (a read-only home), a new random CID is answered.
GLIMMRA_STREAM_EXPORT QUuid configuredCid();

} // namespace e131

/// Art-Net: DMX512 universes of 512 channels over UDP, addressed by a 15-bit port
/// address (net, sub-net and universe).
namespace artnet {

/// The UDP port Art-Net nodes listen on.
inline constexpr std::uint16_t defaultPort = 6454;
/// The RGB LEDs of one universe (510 of its 512 channels).
inline constexpr int ledsPerUniverse = 170;
/// The channels every ArtDmx packet carries.
inline constexpr int channels = 512;
/// The last port address; the first is 0.
inline constexpr int lastPortAddress = 32767;
/// The size of an ArtDmx packet's header.
inline constexpr int headerSize = 18;
/// The protocol version the packets carry.
inline constexpr int protocolVersion = 14;
/// The OpCode of ArtDmx.
inline constexpr std::uint16_t opDmx = 0x5000;
/// The OpCode of ArtSync.
inline constexpr std::uint16_t opSync = 0x5200;
/// The size of an ArtSync packet.
inline constexpr int syncPacketSize = 14;

/// The ArtDmx packets of one frame of RGB @p data: ledsPerUniverse LEDs a port
/// address, from @p portAddress on, each packet of 512 channels (the two after the
/// LEDs, and those past the data, 0), all with @p sequence (1 to 255; 0 tells the node
/// not to reorder). Empty data gives one packet. A frame that would pass
/// lastPortAddress gives no packets.
GLIMMRA_STREAM_EXPORT QList<QByteArray> packets(const QByteArray& data, int portAddress,
                                                std::uint8_t sequence);

/// An ArtSync packet: the nodes show the data they hold at once.
GLIMMRA_STREAM_EXPORT QByteArray syncPacket();

} // namespace artnet

} // namespace glimmra
