#include "Glimmra/LedStream.h"

#include "Glimmra/LedPackets.h"
#include "frame_mapper.h"
#include <Glimmra/usrGlimmra.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <set>

#include <netinet/in.h>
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

// A UDP socket connected to one receiver, so that the kernel reports a receiver that
// refuses the data; it never waits.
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
        socklen_t length = 0;
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            in->sin_port = htons(port);
            in->sin_addr.s_addr = htonl(address.toIPv4Address());
            length = sizeof(sockaddr_in);
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(port);
            const Q_IPV6ADDR a = address.toIPv6Address();
            std::copy(std::begin(a.c), std::end(a.c), in6->sin6_addr.s6_addr);
            in6->sin6_scope_id = address.scopeId().toUInt();
            length = sizeof(sockaddr_in6);
        }
        fd_ = ::socket(storage.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            return errno;
        }
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
            const int error = errno;
            close();
            return error;
        }
        return 0;
    }

    bool isOpen() const { return fd_ >= 0; }

    // 0 when the packet went out, EAGAIN when the socket buffer is full, else the errno.
    int send(const QByteArray& packet) {
        if (::send(fd_, packet.constData(), std::size_t(packet.size()),
                   MSG_DONTWAIT | MSG_NOSIGNAL) == packet.size()) {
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
    int fd_ = -1;
};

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

class LedStreamPrivate {
public:
    LedStreamPrivate(LedStream* q, usrGlimmra* widget) : q(q), widget(widget), tick(q) {}

    void restart();
    void lookUp();
    void useAddress(const QHostAddress& address);
    void onTick();
    bool send(const QByteArray& frame);
    void report(int kind, const QString& message);
    int periodMs() const { return (1000 + rate - 1) / rate; }

    LedStream* q;
    QPointer<usrGlimmra> widget;
    PaintWatch paints;
    Sender socket;
    QTimer tick;
    QElapsedTimer sinceSend;

    LedStream::Protocol protocol = LedStream::Protocol::Ddp;
    QString host;
    std::uint16_t port = 0;
    int universe = e131::firstUniverse;
    LedMapping mapping;
    FrameMapper mapper;
    int rate = LedStream::defaultRate;

    bool connected = false;
    int lookupId = -1;
    QByteArray lastFrame;
    bool haveSent = false;
    std::uint8_t ddpSequence = 1;
    std::uint8_t e131Sequence = 0;
    e131::Source source{QUuid::createUuid()};
    std::uint64_t sent = 0;
    std::uint64_t dropped = 0;
    std::set<int> reported;
};

void LedStreamPrivate::report(int kind, const QString& message) {
    if (reported.insert(kind).second) {
        Q_EMIT q->errorOccurred(message);
    }
}

void LedStreamPrivate::restart() {
    if (lookupId >= 0) {
        QHostInfo::abortHostLookup(lookupId);
        lookupId = -1;
    }
    socket.close();
    connected = false;
    haveSent = false;
    if (host.isEmpty()) {
        tick.stop();
        return;
    }
    if (QHostAddress address; address.setAddress(host)) {
        useAddress(address);
    } else {
        lookUp();
    }
}

void LedStreamPrivate::lookUp() {
    lookupId = QHostInfo::lookupHost(host, q, [this](const QHostInfo& info) {
        lookupId = -1;
        const QList<QHostAddress> addresses = info.addresses();
        // A controller on the local network has an IPv4 address; take one if there is.
        const auto v4 = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress& a) {
            return a.protocol() == QAbstractSocket::IPv4Protocol;
        });
        if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
            report(1, QStringLiteral("Der Rechner „%1“ ist unbekannt.").arg(host));
            return;
        }
        useAddress(v4 != addresses.end() ? *v4 : addresses.constFirst());
    });
}

void LedStreamPrivate::useAddress(const QHostAddress& address) {
    if (const int error = socket.open(address, q->port())) {
        report(100 + error, QStringLiteral("Die LED-Bilder an %1 Port %2 gehen nicht hinaus: %3")
                                .arg(host)
                                .arg(q->port())
                                .arg(reasonOf(error)));
        return;
    }
    connected = true;
    tick.start(0);
}

bool LedStreamPrivate::send(const QByteArray& frame) {
    QList<QByteArray> packets;
    if (protocol == LedStream::Protocol::Ddp) {
        packets = ddp::packets(frame, ddpSequence);
    } else {
        packets = e131::packets(frame, universe, ++e131Sequence, source);
        if (packets.isEmpty()) {
            report(2, QStringLiteral("Das Bild von %1 LEDs passt ab Universum %2 nicht mehr in "
                                     "die Universen bis %3.")
                          .arg(frame.size() / 3)
                          .arg(universe)
                          .arg(e131::lastUniverse));
            return false;
        }
    }
    for (const QByteArray& packet : std::as_const(packets)) {
        const int error = socket.send(packet);
        if (error == 0) {
            continue;
        }
        if (error != EAGAIN) {
            report(100 + error,
                   QStringLiteral("Die LED-Bilder an %1 Port %2 gehen nicht hinaus: %3")
                       .arg(host)
                       .arg(q->port())
                       .arg(reasonOf(error)));
        }
        // The rest of the frame would be torn; the next tick sends the picture anew.
        ++dropped;
        return false;
    }
    return true;
}

void LedStreamPrivate::onTick() {
    if (!widget || !connected) {
        return;
    }
    const qint64 since = haveSent ? sinceSend.elapsed() : periodMs();
    if (since < periodMs()) {
        // Never two frames closer than the rate allows, even when a tick came early.
        tick.start(int(periodMs() - since));
        return;
    }
    const bool keepAlive = protocol == LedStream::Protocol::E131 && since >= e131KeepAliveMs;
    if (haveSent && !keepAlive && !lastFrame.isEmpty() && !paints.painted &&
        PaintWatch::onScreen(*widget)) {
        tick.start(periodMs());
        return;
    }
    paints.painted = false;
    const QByteArray frame = mapper.map(captureFrame(*widget), widget->Columns(), widget->Rows());
    if (!haveSent || frame != lastFrame || keepAlive) {
        sinceSend.start();
        haveSent = true;
        if (send(frame)) {
            lastFrame = frame;
            ++sent;
            Q_EMIT q->frameSent();
        } else {
            // Differs from every picture, so the next tick tries again.
            lastFrame.clear();
        }
    }
    tick.start(periodMs());
}

LedStream::LedStream(usrGlimmra* widget, QObject* parent)
    : QObject(parent), d_(std::make_unique<LedStreamPrivate>(this, widget)) {
    d_->tick.setSingleShot(true);
    d_->tick.setTimerType(Qt::PreciseTimer);
    connect(&d_->tick, &QTimer::timeout, this, [this] { d_->onTick(); });
    if (widget) {
        connect(widget, &QObject::destroyed, this, [this] { d_->tick.stop(); });
        widget->installEventFilter(&d_->paints);
    }
}

LedStream::~LedStream() {
    if (d_->lookupId >= 0) {
        QHostInfo::abortHostLookup(d_->lookupId);
    }
}

void LedStream::setTarget(Protocol protocol, const QString& host, std::uint16_t port) {
    d_->protocol = protocol;
    d_->host = host;
    d_->port = port;
    d_->reported.clear();
    d_->restart();
}

LedStream::Protocol LedStream::protocol() const {
    return d_->protocol;
}

QString LedStream::host() const {
    return d_->host;
}

std::uint16_t LedStream::port() const {
    if (d_->port != 0) {
        return d_->port;
    }
    return d_->protocol == Protocol::Ddp ? ddp::defaultPort : e131::defaultPort;
}

void LedStream::setUniverse(int universe) {
    d_->universe = std::clamp(universe, e131::firstUniverse, e131::lastUniverse);
    d_->haveSent = false;
}

int LedStream::universe() const {
    return d_->universe;
}

void LedStream::setMapping(const LedMapping& mapping) {
    d_->mapping = mapping;
    d_->mapper = FrameMapper(mapping);
    d_->paints.painted = true; // the same LEDs give another frame
}

LedMapping LedStream::mapping() const {
    return d_->mapping;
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
