#include "Glimmra/LedStream.h"

#include "Glimmra/LedPackets.h"
#include "frame_mapper.h"
#include "send_queue.h"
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
    // Shared with the packets still queued, so that it closes once they are out.
    std::shared_ptr<Sender> socket;
    std::uint64_t id = 0;     // for the sending thread's reports
    std::uint64_t serial = 0; // the last frame queued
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
    LedStreamPrivate(LedStream* q, usrGlimmra* widget)
        : q(q), widget(widget), tick(q),
          queue(std::make_unique<SendQueue>(
              [this](std::uint64_t target, std::uint64_t serial, int error) {
                  // On the sending thread: the rest is the GUI thread's.
                  QMetaObject::invokeMethod(
                      this->q, [this, target, serial, error] { failed(target, serial, error); },
                      Qt::QueuedConnection);
              })) {
        outputs.push_back(newOutput(LedStream::Target{}));
    }

    std::unique_ptr<Output> newOutput(const LedStream::Target& t) {
        auto o = std::make_unique<Output>(t);
        o->id = ++lastId;
        return o;
    }

    void apply(QList<LedStream::Target> targets);
    void start(Output& o);
    void useAddress(Output& o, const QHostAddress& address);
    void onTick();
    bool send(Output& o, const QByteArray& frame, std::uint8_t options);
    void failed(std::uint64_t target, std::uint64_t serial, int error);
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
    std::uint64_t lastId = 0;
    std::set<QString> reported;
    std::unique_ptr<SendQueue> queue;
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
            next.push_back(newOutput(t));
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
    auto socket = std::make_shared<Sender>();
    if (const int error = o.multicast ? socket->openMulticast(o.target.multicastTtl)
                                      : socket->open(address, o.port())) {
        report(cannotSend(o, error));
        return;
    }
    o.socket = std::move(socket);
    o.connected = true;
    tick.start(0);
}

void LedStreamPrivate::failed(std::uint64_t target, std::uint64_t serial, int error) {
    ++dropped;
    const auto o = std::find_if(outputs.begin(), outputs.end(),
                                [&](const auto& out) { return out->id == target; });
    if (o == outputs.end()) {
        return;
    }
    if (error != EAGAIN) {
        report(cannotSend(**o, error));
    }
    // Unless a newer frame is on its way, the next tick sends the picture anew.
    if ((*o)->serial == serial) {
        (*o)->lastFrame.reset();
    }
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
    SendQueue::Batch batch;
    batch.socket = o.socket;
    batch.port = o.port();
    batch.target = o.id;
    batch.serial = ++o.serial;
    batch.replaceable = !(options & e131::optionStreamTerminated);
    for (qsizetype i = 0; i < packets.size(); ++i) {
        batch.packets.push_back({packets[i], o.multicast
                                                 ? e131::multicastGroup(firstUniverse + int(i))
                                                 : QHostAddress()});
    }
    if (o.isE131()) {
        o.streaming = true;
        o.streamData = frame;
    }
    if (t.syncUniverse > 0 && batch.replaceable) {
        if (o.isE131()) {
            const int universe = std::min(t.syncUniverse, e131::lastUniverse);
            batch.packets.push_back(
                {e131::syncPacket(source->cid, ++o.syncSequence, universe),
                 o.multicast ? e131::multicastGroup(universe) : QHostAddress()});
        } else if (t.protocol == LedStream::Protocol::ArtNet) {
            batch.packets.push_back({artnet::syncPacket(), QHostAddress()});
        }
    }
    queue->push(std::move(batch));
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
    o.socket.reset();
    o.lookup.reset();
}

void LedStreamPrivate::endAll() {
    for (auto& o : outputs) {
        end(*o);
    }
    // The ends go out before the program does; a receiver that takes nothing holds
    // it up no longer than this.
    queue->drain(1000);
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
    d_->queue.reset(); // no report from the sending thread from here on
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
    return d_->dropped + d_->queue->replaced();
}

} // namespace glimmra
