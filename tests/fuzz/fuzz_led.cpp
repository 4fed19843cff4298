// Any bytes as UDP packets to the receiver, each packet given to every protocol's
// assembler in turn: nothing crashes; each frame stays within the receiver's bound and
// holds only bytes that packets of its own protocol put at that place (the rest dark);
// no packet completes frames of two protocols that the receiver cannot tell apart by
// their packets; and after whatever came, the sender's
// packets of a frame give exactly that frame back.
//
// The input is a run of packets, each a big-endian 16-bit length and that many bytes;
// the last one takes what is left.
#include "frame_assembler.h"

#include <Glimmra/LedPackets.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

unsigned byteAt(const QByteArray& p, qsizetype i) {
    return static_cast<unsigned char>(p[i]);
}

qsizetype big16(const QByteArray& p, qsizetype i) {
    return qsizetype(byteAt(p, i)) << 8 | byteAt(p, i + 1);
}

qsizetype big32(const QByteArray& p, qsizetype i) {
    return big16(p, i) << 16 | big16(p, i + 2);
}

// Where a packet's bytes may land in a frame, read from its header alone; a packet the
// assembler refuses may have one too, so this only ever allows more.
struct Place {
    qsizetype offset = 0;
    QByteArray data;
};

constexpr int e131First = 1;
// The receiver keeps frames of up to 16 MiB; a smaller bound takes the same paths with
// less memory to clear for each stray offset.
constexpr qsizetype frameBound = 64 * 1024;

std::optional<Place> ddpPlace(const QByteArray& p) {
    if (p.size() < glimmra::ddp::headerSize) {
        return std::nullopt;
    }
    const qsizetype start = glimmra::ddp::headerSize + ((byteAt(p, 0) & 0x10) ? 4 : 0);
    return Place{big32(p, 4), p.mid(start)};
}

std::optional<Place> e131Place(const QByteArray& p) {
    if (p.size() < glimmra::e131::headerSize) {
        return std::nullopt;
    }
    constexpr qsizetype channels = glimmra::e131::ledsPerUniverse * 3;
    return Place{(big16(p, 113) - e131First) * channels,
                 p.mid(glimmra::e131::headerSize, channels)};
}

// ArtDmx: the port address in its low and high byte, the data after the header.
std::optional<Place> artNetPlace(const QByteArray& p) {
    if (p.size() < glimmra::artnet::headerSize) {
        return std::nullopt;
    }
    constexpr qsizetype channels = glimmra::artnet::ledsPerUniverse * 3;
    const qsizetype address = byteAt(p, 14) | (byteAt(p, 15) & 0x7F) << 8;
    return Place{address * channels, p.mid(glimmra::artnet::headerSize, channels)};
}

QList<QByteArray> ddpSend(const QByteArray& frame) {
    std::uint8_t sequence = 1;
    return glimmra::ddp::packets(frame, sequence);
}

QList<QByteArray> e131Send(const QByteArray& frame) {
    static const glimmra::e131::Source source{QUuid(0x1e1, 0x31, 0, 1, 2, 3, 4, 5, 6, 7, 8)};
    return glimmra::e131::packets(frame, e131First, 7, source);
}

QList<QByteArray> artNetSend(const QByteArray& frame) {
    return glimmra::artnet::packets(frame, 0, 7);
}

QByteArray asSent(const QByteArray& frame) {
    return frame;
}

// Art-Net always sends whole universes: the frame comes back filled up to the last one.
QByteArray inWholeUniverses(const QByteArray& frame) {
    constexpr qsizetype channels = glimmra::artnet::ledsPerUniverse * 3;
    const qsizetype universes = std::max<qsizetype>(1, (frame.size() + channels - 1) / channels);
    return frame + QByteArray(universes * channels - frame.size(), '\0');
}

template <typename Assembler, auto... arguments> std::unique_ptr<ledlisten::FrameAssembler> make() {
    return std::make_unique<Assembler>(arguments..., frameBound);
}

struct Protocol {
    std::unique_ptr<ledlisten::FrameAssembler> (*make)();
    std::optional<Place> (*place)(const QByteArray& packet);
    QList<QByteArray> (*send)(const QByteArray& frame);
    QByteArray (*received)(const QByteArray& sent); // the frame its receiver gives back
    // The protocols (bits by row) whose assemblers may also take its packets: the
    // receiver tells those apart by their ports. Art-Net's "Art-Net\0" reads as a DDP
    // header with the push flag.
    unsigned alsoTakenBy = 0;
};

// One row a protocol: its assembler, where its packets' bytes go, and its sender.
const Protocol protocols[] = {
    {make<ledlisten::DdpAssembler>, ddpPlace, ddpSend, asSent},
    {make<ledlisten::E131Assembler, e131First>, e131Place, e131Send, asSent},
    {make<ledlisten::ArtNetAssembler, 0>, artNetPlace, artNetSend, inWholeUniverses, 1u << 0},
};
constexpr std::size_t protocolCount = std::size(protocols);

// Whether one packet may complete frames of both protocols.
bool mayShare(std::size_t i, std::size_t j) {
    return (protocols[i].alsoTakenBy >> j & 1) || (protocols[j].alsoTakenBy >> i & 1);
}

bool dark(const QByteArray& frame, qsizetype from, qsizetype to) {
    static const char zeros[4096] = {};
    for (qsizetype at = from; at < to; at += qsizetype(sizeof zeros)) {
        const auto n = static_cast<std::size_t>(std::min<qsizetype>(sizeof zeros, to - at));
        if (std::memcmp(frame.constData() + at, zeros, n) != 0) {
            return false;
        }
    }
    return true;
}

// A frame made of these places: no longer than they reach, dark where none reaches,
// and elsewhere each lit byte one that some place holds there.
bool madeOf(const QByteArray& frame, const std::vector<Place>& places) {
    qsizetype reach = 0;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (const Place& p : places) {
        reach = std::max(reach, p.offset + p.data.size());
        const qsizetype from = std::max<qsizetype>(0, p.offset);
        const qsizetype to = std::min(frame.size(), p.offset + p.data.size());
        if (from < to) {
            spans.emplace_back(from, to);
        }
    }
    if (frame.size() > reach || frame.size() > frameBound) {
        return false;
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<qsizetype, qsizetype>> merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, s.second);
        } else {
            merged.push_back(s);
        }
    }
    qsizetype at = 0;
    for (const auto& m : merged) {
        if (!dark(frame, at, m.first)) {
            return false;
        }
        at = m.second;
    }
    if (!dark(frame, at, frame.size())) {
        return false;
    }
    // Inside the spans: a lit byte must be one of the bytes some place holds there.
    std::vector<qsizetype> base(merged.size());
    qsizetype total = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        base[i] = total;
        total += merged[i].second - merged[i].first;
    }
    std::vector<std::uint8_t> matched(static_cast<std::size_t>(total), 0);
    for (const Place& p : places) {
        const qsizetype from = std::max<qsizetype>(0, p.offset);
        const qsizetype to = std::min(frame.size(), p.offset + p.data.size());
        if (from >= to) {
            continue;
        }
        const auto m =
            std::upper_bound(merged.begin(), merged.end(),
                             std::make_pair(from, std::numeric_limits<qsizetype>::max())) -
            1;
        const qsizetype shift = base[static_cast<std::size_t>(m - merged.begin())] - m->first;
        for (qsizetype x = from; x < to; ++x) {
            if (frame[x] == p.data[x - p.offset]) {
                matched[static_cast<std::size_t>(x + shift)] = 1;
            }
        }
    }
    for (std::size_t i = 0; i < merged.size(); ++i) {
        for (qsizetype x = merged[i].first; x < merged[i].second; ++x) {
            if (frame[x] != 0 &&
                !matched[static_cast<std::size_t>(x + base[i] - merged[i].first)]) {
                return false;
            }
        }
    }
    return true;
}

QList<QByteArray> packetsOf(const std::uint8_t* data, std::size_t size) {
    QList<QByteArray> packets;
    std::size_t at = 0;
    while (at < size) {
        std::size_t length = data[at] << 8;
        length |= at + 1 < size ? data[at + 1] : 0;
        at = std::min(size, at + 2);
        length = std::min(length, size - at);
        packets.append(
            QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length)));
        at += length;
    }
    return packets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<ledlisten::FrameAssembler> assemblers[protocolCount];
    // Per protocol, the places of its packets since its last frame, and the packet that
    // completed that frame (an E1.31 frame ends with the first packet of the next one).
    std::vector<Place> places[protocolCount];
    for (std::size_t i = 0; i < protocolCount; ++i) {
        assemblers[i] = protocols[i].make();
    }
    const auto check = [&](std::size_t i, const std::optional<QByteArray>& frame) {
        if (frame && !madeOf(*frame, places[i])) {
            std::abort();
        }
    };
    for (const QByteArray& packet : packetsOf(data, size)) {
        std::vector<std::size_t> completed;
        for (std::size_t i = 0; i < protocolCount; ++i) {
            std::optional<Place> place = protocols[i].place(packet);
            if (place) {
                places[i].push_back(*place);
            }
            const std::optional<QByteArray> frame = assemblers[i]->add(packet);
            check(i, frame);
            if (frame) {
                for (const std::size_t j : completed) {
                    if (!mayShare(i, j)) {
                        std::abort();
                    }
                }
                completed.push_back(i);
                places[i].clear();
                if (place) {
                    places[i].push_back(*place);
                }
            }
        }
    }
    for (std::size_t i = 0; i < protocolCount; ++i) {
        check(i, assemblers[i]->flush());
    }

    // Whatever came before, a frame sent whole comes back whole, and only to its own
    // protocol's assembler.
    const QByteArray sent(reinterpret_cast<const char*>(data),
                          static_cast<qsizetype>(std::min<std::size_t>(size, 3000)));
    for (std::size_t i = 0; i < protocolCount; ++i) {
        for (const QByteArray& p : protocols[i].send(QByteArray())) {
            assemblers[i]->add(p);
        }
        assemblers[i]->flush();
        std::vector<QByteArray> frames;
        for (const QByteArray& p : protocols[i].send(sent)) {
            for (std::size_t j = 0; j < protocolCount; ++j) {
                if (std::optional<QByteArray> frame = assemblers[j]->add(p)) {
                    if (j == i) {
                        frames.push_back(*frame);
                    } else if (!mayShare(i, j)) {
                        std::abort();
                    }
                }
            }
        }
        if (std::optional<QByteArray> frame = assemblers[i]->flush()) {
            frames.push_back(*frame);
        }
        if (frames.size() != 1 || frames.front() != protocols[i].received(sent)) {
            std::abort();
        }
    }
    return 0;
}
