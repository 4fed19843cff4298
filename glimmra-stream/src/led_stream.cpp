#include "Glimmra/LedStream.h"

#include "Glimmra/LedPackets.h"
#include "frame_mapper.h"
#include <Glimmra/usrGlimmra.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <vector>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

namespace glimmra {

namespace {

// E1.31 receivers drop a source they have not heard from for 2.5 s; an unchanged
// frame is sent again within this time.
constexpr qint64 e131KeepAliveMs = 900;

QString reasonOf(int error) {
    switch (error) {
    case ECONNREFUSED:
        return QStringLiteral("Dort nimmt niemand die Daten an.");
    case ENETUNREACH:
    case ENETDOWN:
        return QStringLiteral("Das Netz ist nicht erreichbar.");
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return QStringLiteral("Der Rechner ist nicht erreichbar.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Das System verweigert das Senden dorthin.");
    case EMSGSIZE:
        return QStringLiteral("Ein Paket ist zu groß für das Netz.");
    case ENOBUFS:
    case ENOMEM:
        return QStringLiteral("Dem System fehlt Speicher dafür.");
    case EADDRNOTAVAIL:
    case EAFNOSUPPORT:
        return QStringLiteral("Die Adresse ist von hier aus nicht nutzbar.");
    default:
        return QStringLiteral("Das System meldet den Fehler Nummer %1.").arg(error);
    }
}

// A UDP socket to one receiver, connected so that the kernel reports a receiver that
// refuses the data, or unconnected for multicast, where each universe has its own group;
// it never waits.
class Sender {
public:
    Sender() = default;
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { close(); }

    // 0 on success, else the errno of the failure.
    int open(const QHostAddress& address, std::uint16_t port) {
        close();
        sockaddr_storage storage{};
        const socklen_t length = toSockaddr(address, port, storage);
        if (const int error = makeSocket(storage.ss_family)) {
            return error;
        }
        // Art-Net nodes are often reached by the network's broadcast address.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
            const int error = errno;
            close();
            return error;
        }
        return 0;
    }

    // An IPv4 socket for multicast groups, whose packets take at most `ttl` hops.
    int openMulticast(int ttl) {
        close();
        if (const int error = makeSocket(AF_INET)) {
            return error;
        }
        const int hops = std::clamp(ttl, 1, 255);
        if (::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof hops) != 0) {
            const int error = errno;
            close();
            return error;
        }
        return 0;
    }

    bool isOpen() const { return fd_ >= 0; }

    // 0 when the packet went out, EAGAIN when the socket buffer is full, else the errno.
    // A null address sends to the connected receiver.
    int send(const QByteArray& packet, const QHostAddress& to = {}, std::uint16_t port = 0) {
        ssize_t n = 0;
        if (to.isNull()) {
            n = ::send(fd_, packet.constData(), std::size_t(packet.size()),
                       MSG_DONTWAIT | MSG_NOSIGNAL);
        } else {
            sockaddr_storage storage{};
            const socklen_t length = toSockaddr(to, port, storage);
            n = ::sendto(fd_, packet.constData(), std::size_t(packet.size()),
                         MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&storage),
                         length);
        }
        if (n == packet.size()) {
            return 0;
        }
        return errno == EWOULDBLOCK ? EAGAIN : errno;
    }

    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int makeSocket(int family) {
        fd_ = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        return fd_ < 0 ? errno : 0;
    }

    static socklen_t toSockaddr(const QHostAddress& address, std::uint16_t port,
                                sockaddr_storage& storage) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            in->sin_port = htons(port);
            in->sin_addr.s_addr = htonl(address.toIPv4Address());
            return sizeof(sockaddr_in);
        }
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR a = address.toIPv6Address();
        std::copy(std::begin(a.c), std::end(a.c), in6->sin6_addr.s6_addr);
        in6->sin6_scope_id = address.scopeId().toUInt();
        return sizeof(sockaddr_in6);
    }

    int fd_ = -1;
};

std::uint16_t defaultPortOf(LedStream::Protocol protocol) {
    switch (protocol) {
    case LedStream::Protocol::Ddp:
        return ddp::defaultPort;
    case LedStream::Protocol::E131:
        return e131::defaultPort;
    case LedStream::Protocol::ArtNet:
        return artnet::defaultPort;
    }
    return ddp::defaultPort;
}

// Two targets that send the same packets to the same place, whatever LEDs they show.
bool sameDestination(const LedStream::Target& a, const LedStream::Target& b) {
    return a.protocol == b.protocol && a.host == b.host && a.port == b.port &&
           a.universe == b.universe && a.priority == b.priority &&
           a.syncUniverse == b.syncUniverse && a.multicastTtl == b.multicastTtl;
}

// The LEDs of `region` out of a frame of columns x rows, black where it lies off it.
QByteArray crop(const QByteArray& full, int columns, int rows, const QRect& region) {
    QByteArray out(qsizetype(region.width()) * region.height() * 3, '\0');
    const QRect inside = region & QRect(0, 0, columns, rows);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        std::copy_n(full.constData() + (qsizetype(y) * columns + inside.left()) * 3,
                    qsizetype(inside.width()) * 3,
                    out.data() + (qsizetype(y - region.top()) * region.width() +
                                  (inside.left() - region.left())) *
                                     3);
    }
    return out;
}

} // namespace

// Notes that the widget painted. A widget on screen paints every LED that changes, so
// while it is on screen and has not painted, its LEDs are as they were and a look at
// them can be saved; off screen (hidden, minimised) nothing paints and every tick looks.
class PaintWatch : public QObject {
public:
    bool painted = true;

    static bool onScreen(const QWidget& w) {
        const QWindow* window = w.window()->windowHandle();
        return w.isVisible() && window && window->isExposed();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }
};

// One target and what sending to it needs.
struct Output {
    explicit Output(const LedStream::Target& t) : target(t), mapper(t.mapping) {}

    std::uint16_t port() const {
        return target.port != 0 ? target.port : defaultPortOf(target.protocol);
    }
    bool isE131() const { return target.protocol == LedStream::Protocol::E131; }

    LedStream::Target target;
    FrameMapper mapper;
    Sender socket;
    // The context of a host lookup: when it goes, so does the lookup's answer.
    std::unique_ptr<QObject> lookup;
    bool multicast = false;
    bool connected = false;
    std::optional<QByteArray> lastFrame; // none: the next tick sends
    QByteArray streamData;               // what the stream last carried, for its end
    bool streaming = false;              // E1.31 packets went out: the stream has to end
    QElapsedTimer sinceSend;
    std::uint8_t ddpSequence = 1;
    std::uint8_t sequence = 0;
    std::uint8_t syncSequence = 0;
};

class LedStreamPrivate {
public:
    LedStreamPrivate(LedStream* q, usrGlimmra* widget) : q(q), widget(widget), tick(q) {
        outputs.push_back(std::make_unique<Output>(LedStream::Target{}));
    }

    void apply(QList<LedStream::Target> targets);
    void start(Output& o);
    void useAddress(Output& o, const QHostAddress& address);
    void onTick();
    bool send(Output& o, const QByteArray& frame, std::uint8_t options);
    int sendOne(Output& o, const QByteArray& packet, const QHostAddress& to);
    void end(Output& o);
    void endAll();
    void report(const QString& message);
    QString cannotSend(const Output& o, int error) const;
    int periodMs() const { return (1000 + rate - 1) / rate; }
    const LedStream::Target& first() const { return outputs.front()->target; }

    LedStream* q;
    QPointer<usrGlimmra> widget;
    PaintWatch paints;
    QTimer tick;
    QElapsedTimer sinceSend;
    // Never empty: the first target is where setTarget() and its kin write.
    std::vector<std::unique_ptr<Output>> outputs;
    int rate = LedStream::defaultRate;
    bool haveSent = false;
    std::optional<e131::Source> source; // read once the first E1.31 packet goes out
    std::uint64_t sent = 0;
    std::uint64_t dropped = 0;
    std::set<QString> reported;
};

void LedStreamPrivate::report(const QString& message) {
    if (reported.insert(message).second) {
        Q_EMIT q->errorOccurred(message);
    }
}

QString LedStreamPrivate::cannotSend(const Output& o, int error) const {
    return QStringLiteral("Die LED-Bilder an %1 Port %2 gehen nicht hinaus: %3")
        .arg(o.target.host)
        .arg(o.port())
        .arg(reasonOf(error));
}

void LedStreamPrivate::apply(QList<LedStream::Target> targets) {
    if (targets.isEmpty()) {
        targets.append(LedStream::Target{});
    }
    std::vector<std::unique_ptr<Output>> next;
    for (const LedStream::Target& t : std::as_const(targets)) {
        // A target that stays keeps its stream; one that only shows other LEDs too.
        const auto kept = std::find_if(outputs.begin(), outputs.end(), [&](const auto& o) {
            return o && sameDestination(o->target, t);
        });
        if (kept != outputs.end()) {
            Output& o = **kept;
            o.target = t;
            o.mapper = FrameMapper(t.mapping);
            o.lastFrame.reset();
            next.push_back(std::move(*kept));
        } else {
            next.push_back(std::make_unique<Output>(t));
        }
    }
    for (auto& o : outputs) {
        if (o) {
            end(*o);
        }
    }
    outputs = std::move(next);
    reported.clear();
    haveSent = false;
    paints.painted = true;
    bool any = false;
    for (auto& o : outputs) {
        if (!o->connected) {
            start(*o);
        }
        any = any || o->connected;
    }
    if (any) {
        tick.start(0);
    } else if (std::none_of(outputs.begin(), outputs.end(),
                            [](const auto& o) { return !o->target.host.isEmpty(); })) {
        tick.stop();
    }
}

void LedStreamPrivate::start(Output& o) {
    o.lookup.reset();
    const QString& host = o.target.host;
    if (host.isEmpty()) {
        return;
    }
    if (o.isE131() && host.compare(QLatin1String("multicast"), Qt::CaseInsensitive) == 0) {
        useAddress(o, e131::multicastGroup(o.target.universe));
        return;
    }
    if (QHostAddress address; address.setAddress(host)) {
        useAddress(o, address);
        return;
    }
    Output* out = &o;
    o.lookup = std::make_unique<QObject>();
    QHostInfo::lookupHost(host, o.lookup.get(), [this, out](const QHostInfo& info) {
        out->lookup.release()->deleteLater(); // done with it, but it is calling us
        const QList<QHostAddress> addresses = info.addresses();
        // A controller on the local network has an IPv4 address; take one if there is.
        const auto v4 = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress& a) {
            return a.protocol() == QAbstractSocket::IPv4Protocol;
        });
        if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
            report(QStringLiteral("Der Rechner „%1“ ist unbekannt.").arg(out->target.host));
            return;
        }
        useAddress(*out, v4 != addresses.end() ? *v4 : addresses.constFirst());
    });
}

void LedStreamPrivate::useAddress(Output& o, const QHostAddress& address) {
    o.multicast =
        o.isE131() && address.protocol() == QAbstractSocket::IPv4Protocol && address.isMulticast();
    if (const int error = o.multicast ? o.socket.openMulticast(o.target.multicastTtl)
                                      : o.socket.open(address, o.port())) {
        report(cannotSend(o, error));
        return;
    }
    o.connected = true;
    tick.start(0);
}

int LedStreamPrivate::sendOne(Output& o, const QByteArray& packet, const QHostAddress& to) {
    const int error = o.multicast ? o.socket.send(packet, to, o.port()) : o.socket.send(packet);
    if (error != 0 && error != EAGAIN) {
        report(cannotSend(o, error));
    }
    return error;
}

bool LedStreamPrivate::send(Output& o, const QByteArray& frame, std::uint8_t options) {
    const LedStream::Target& t = o.target;
    QList<QByteArray> packets;
    int firstUniverse = 0;
    switch (t.protocol) {
    case LedStream::Protocol::Ddp:
        packets = ddp::packets(frame, o.ddpSequence);
        break;
    case LedStream::Protocol::E131:
        if (!source) {
            source = e131::Source{e131::configuredCid()};
        }
        firstUniverse = std::max(t.universe, e131::firstUniverse);
        {
            e131::Source s = *source;
            s.priority =
                static_cast<std::uint8_t>(std::clamp<int>(t.priority, 0, e131::maxPriority));
            packets = e131::packets(frame, firstUniverse, ++o.sequence, s, options,
                                    std::clamp(t.syncUniverse, 0, e131::lastUniverse));
        }
        if (packets.isEmpty()) {
            report(QStringLiteral("Das Bild von %1 LEDs passt ab Universum %2 nicht mehr in "
                                  "die Universen bis %3.")
                       .arg(frame.size() / 3)
                       .arg(firstUniverse)
                       .arg(e131::lastUniverse));
            return false;
        }
        break;
    case LedStream::Protocol::ArtNet:
        // 0 would tell the node not to order the packets: 1 to 255.
        o.sequence = static_cast<std::uint8_t>(o.sequence % 255 + 1);
        firstUniverse = t.universe;
        packets = artnet::packets(frame, firstUniverse, o.sequence);
        if (packets.isEmpty()) {
            report(QStringLiteral("Das Bild von %1 LEDs passt ab Universum %2 nicht mehr in "
                                  "die Universen bis %3.")
                       .arg(frame.size() / 3)
                       .arg(firstUniverse)
                       .arg(artnet::lastPortAddress));
            return false;
        }
        break;
    }
    for (qsizetype i = 0; i < packets.size(); ++i) {
        const QHostAddress to =
            o.multicast ? e131::multicastGroup(firstUniverse + int(i)) : QHostAddress();
        if (sendOne(o, packets[i], to) != 0) {
            // The rest of the frame would be torn; the next tick sends the picture anew.
            ++dropped;
            return false;
        }
    }
    if (o.isE131()) {
        o.streaming = true;
        o.streamData = frame;
    }
    if (t.syncUniverse > 0 && !(options & e131::optionStreamTerminated)) {
        if (o.isE131()) {
            const int universe = std::min(t.syncUniverse, e131::lastUniverse);
            sendOne(o, e131::syncPacket(source->cid, ++o.syncSequence, universe),
                    o.multicast ? e131::multicastGroup(universe) : QHostAddress());
        } else if (t.protocol == LedStream::Protocol::ArtNet) {
            sendOne(o, artnet::syncPacket(), {});
        }
    }
    return true;
}

void LedStreamPrivate::end(Output& o) {
    if (o.streaming && o.connected) {
        for (int i = 0; i < e131::terminatedPackets; ++i) {
            send(o, o.streamData, e131::optionStreamTerminated);
        }
    }
    o.streaming = false;
    o.connected = false;
    o.lastFrame.reset();
    o.socket.close();
    o.lookup.reset();
}

void LedStreamPrivate::endAll() {
    for (auto& o : outputs) {
        end(*o);
    }
}

void LedStreamPrivate::onTick() {
    if (!widget ||
        std::none_of(outputs.begin(), outputs.end(), [](const auto& o) { return o->connected; })) {
        return;
    }
    const qint64 since = haveSent ? sinceSend.elapsed() : periodMs();
    if (since < periodMs()) {
        // Never two frames closer than the rate allows, even when a tick came early.
        tick.start(int(periodMs() - since));
        return;
    }
    const auto keepAlive = [](const Output& o) {
        return o.streaming && o.sinceSend.elapsed() >= e131KeepAliveMs;
    };
    const bool allStanding = std::all_of(outputs.begin(), outputs.end(), [&](const auto& o) {
        return !o->connected || (o->lastFrame && !keepAlive(*o));
    });
    if (haveSent && allStanding && !paints.painted && PaintWatch::onScreen(*widget)) {
        tick.start(periodMs());
        return;
    }
    paints.painted = false;
    const int columns = widget->Columns();
    const int rows = widget->Rows();
    const QByteArray full = captureFrame(*widget);
    bool tried = false;
    bool sentOne = false;
    for (auto& out : outputs) {
        Output& o = *out;
        if (!o.connected) {
            continue;
        }
        const QRect& region = o.target.region;
        const QByteArray frame = region.isNull() ? o.mapper.map(full, columns, rows)
                                                 : o.mapper.map(crop(full, columns, rows, region),
                                                                region.width(), region.height());
        if (o.lastFrame && *o.lastFrame == frame && !keepAlive(o)) {
            continue;
        }
        tried = true;
        o.sinceSend.start();
        if (send(o, frame, 0)) {
            o.lastFrame = frame;
            sentOne = true;
        } else {
            o.lastFrame.reset();
        }
    }
    if (tried) {
        sinceSend.start();
        haveSent = true;
    }
    if (sentOne) {
        ++sent;
        Q_EMIT q->frameSent();
    }
    tick.start(periodMs());
}

LedStream::LedStream(usrGlimmra* widget, QObject* parent)
    : QObject(parent), d_(std::make_unique<LedStreamPrivate>(this, widget)) {
    d_->tick.setSingleShot(true);
    d_->tick.setTimerType(Qt::PreciseTimer);
    connect(&d_->tick, &QTimer::timeout, this, [this] { d_->onTick(); });
    if (widget) {
        connect(widget, &QObject::destroyed, this, [this] {
            d_->tick.stop();
            d_->endAll();
        });
        widget->installEventFilter(&d_->paints);
    }
    // A program may end without destroying its windows; its streams end all the same.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            d_->tick.stop();
            d_->endAll();
        });
    }
}

LedStream::~LedStream() {
    d_->endAll();
}

void LedStream::setTarget(Protocol protocol, const QString& host, std::uint16_t port) {
    QList<Target> all = targets();
    all.first().protocol = protocol;
    all.first().host = host;
    all.first().port = port;
    setTargets(all);
}

void LedStream::setTargets(const QList<Target>& targets) {
    d_->apply(targets);
}

QList<LedStream::Target> LedStream::targets() const {
    QList<Target> out;
    for (const auto& o : d_->outputs) {
        out.append(o->target);
    }
    return out;
}

LedStream::Protocol LedStream::protocol() const {
    return d_->first().protocol;
}

QString LedStream::host() const {
    return d_->first().host;
}

std::uint16_t LedStream::port() const {
    return d_->outputs.front()->port();
}

void LedStream::setUniverse(int universe) {
    QList<Target> all = targets();
    all.first().universe = std::clamp(universe, 0, e131::lastUniverse);
    setTargets(all);
}

int LedStream::universe() const {
    return d_->first().universe;
}

void LedStream::setMapping(const LedMapping& mapping) {
    QList<Target> all = targets();
    all.first().mapping = mapping;
    setTargets(all);
}

LedMapping LedStream::mapping() const {
    return d_->first().mapping;
}

void LedStream::setRate(int framesPerSecond) {
    d_->rate = std::clamp(framesPerSecond, minRate, maxRate);
}

int LedStream::rate() const {
    return d_->rate;
}

std::uint64_t LedStream::framesSent() const {
    return d_->sent;
}

std::uint64_t LedStream::framesDropped() const {
    return d_->dropped;
}

} // namespace glimmra
