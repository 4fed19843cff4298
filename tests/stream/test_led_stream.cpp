// The stream against a real UDP receiver on the loopback: a frame when the LEDs change
// and none while they stay, bursts coalesced under the rate, E1.31 universes, its
// keep-alive, its stream end and synchronisation, Art-Net, several targets each with
// its own part of the display, and the German reports of a refused send and an unknown
// host.
#include <Glimmra/LedStream.h>

#include <Glimmra/LedPackets.h>

#include <Glimmra/color.h>
#include <Glimmra/usrGlimmra.h>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

using glimmra::LedStream;

namespace {

struct Packet {
    QByteArray data;
    qint64 atMs;
};

// Collects every datagram that reaches a port of the loopback.
class Receiver : public QObject {
public:
    Receiver() {
        socket_.bind(QHostAddress::LocalHost, 0);
        clock_.start();
        connect(&socket_, &QUdpSocket::readyRead, this, [this] {
            while (socket_.hasPendingDatagrams()) {
                packets.append({socket_.receiveDatagram().data(), clock_.elapsed()});
            }
        });
    }
    std::uint16_t port() const { return socket_.localPort(); }

    QList<Packet> packets;

private:
    QUdpSocket socket_;
    QElapsedTimer clock_;
};

// A widget of 4 x 2 LEDs that nobody shows: the stream needs no screen.
struct Fixture {
    Fixture() {
        widget.SetColumns(4);
        widget.SetRows(2);
    }
    usrGlimmra widget;
    Receiver receiver;
};

QByteArray expectedFrame(const usrGlimmra& widget) {
    return glimmra::mapFrame(glimmra::captureFrame(widget), widget.Columns(), widget.Rows(), {});
}

int big16(const QByteArray& p, int i) {
    return int(static_cast<unsigned char>(p[i]) << 8 | static_cast<unsigned char>(p[i + 1]));
}

bool isE131Data(const QByteArray& p) {
    return p.size() >= 126 && big16(p, 20) == 0x0004;
}

bool isE131Sync(const QByteArray& p) {
    return p.size() == 49 && big16(p, 20) == 0x0008;
}

int optionsOf(const QByteArray& p) {
    return static_cast<unsigned char>(p[112]);
}

LedStream::Target e131Target(std::uint16_t port, int universe = 1) {
    LedStream::Target t;
    t.protocol = LedStream::Protocol::E131;
    t.host = QStringLiteral("127.0.0.1");
    t.port = port;
    t.universe = universe;
    return t;
}

} // namespace

class TestLedStream : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

private slots:
    void initTestCase() {
        // The E1.31 CID lives in the user's configuration: a folder of the test's own.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    void sendsWhenTheLedsChangeAndOnlyThen() {
        Fixture f;
        LedStream stream(&f.widget);
        stream.setTarget(LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"), f.receiver.port());
        QTRY_COMPARE_WITH_TIMEOUT(f.receiver.packets.size(), 1, 2000);
        QCOMPARE(f.receiver.packets[0].data.mid(10), expectedFrame(f.widget));
        QVERIFY(f.receiver.packets[0].data[0] & 0x01); // push

        QTest::qWait(300);
        QCOMPARE(f.receiver.packets.size(), 1);

        f.widget.SetLed(3, 1, true);
        QTRY_COMPARE_WITH_TIMEOUT(f.receiver.packets.size(), 2, 2000);
        QCOMPARE(f.receiver.packets[1].data.mid(10), expectedFrame(f.widget));
        QCOMPARE(stream.framesSent(), std::uint64_t(2));
    }

    void aWidgetOnScreenIsFollowedToo() {
        // On screen the stream looks only after the widget painted: every change paints.
        Fixture f;
        f.widget.resize(80, 40);
        f.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
        LedStream stream(&f.widget);
        stream.setTarget(LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"), f.receiver.port());
        QTRY_COMPARE_WITH_TIMEOUT(f.receiver.packets.size(), 1, 2000);
        QTest::qWait(200);
        QCOMPARE(f.receiver.packets.size(), 1);

        f.widget.SetLed(2, 0, true);
        QTRY_COMPARE_WITH_TIMEOUT(f.receiver.packets.size(), 2, 2000);
        QCOMPARE(f.receiver.packets[1].data.mid(10), expectedFrame(f.widget));
        f.widget.SetLedHighBackColor(glimmra::rgb(0, 255, 0));
        QTRY_COMPARE_WITH_TIMEOUT(f.receiver.packets.size(), 3, 2000);
        QCOMPARE(f.receiver.packets[2].data.mid(10), expectedFrame(f.widget));
        // A new mapping sends the same LEDs anew, at half brightness.
        glimmra::LedMapping dim;
        dim.brightness = 50;
        stream.setMapping(dim);
        QTRY_COMPARE_WITH_TIMEOUT(f.receiver.packets.size(), 4, 2000);
        QCOMPARE(f.receiver.packets[3].data.mid(10),
                 glimmra::mapFrame(glimmra::captureFrame(f.widget), 4, 2, dim));
    }

    void burstsAreCoalescedUnderTheRate() {
        Fixture f;
        LedStream stream(&f.widget);
        stream.setRate(20);
        QList<qint64> sentAtNs;
        QElapsedTimer clock;
        clock.start();
        connect(&stream, &LedStream::frameSent, this, [&] { sentAtNs << clock.nsecsElapsed(); });
        stream.setTarget(LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"), f.receiver.port());

        // A change every 2 ms for 1.5 s: 750 changes, at most 20 frames a second.
        QTimer changer;
        changer.setTimerType(Qt::PreciseTimer);
        int step = 0;
        connect(&changer, &QTimer::timeout, this, [&] {
            f.widget.SetLed(step % 4, (step / 4) % 2, (step / 8) % 2 == 0);
            ++step;
        });
        changer.start(2);
        QTest::qWait(1500);
        changer.stop();
        QTest::qWait(200);

        QVERIFY2(sentAtNs.size() >= 10, qPrintable(QString::number(sentAtNs.size())));
        QVERIFY(sentAtNs.size() <= 31);
        for (qsizetype i = 1; i < sentAtNs.size(); ++i) {
            QVERIFY2(sentAtNs[i] - sentAtNs[i - 1] >= 50'000'000 - 500'000,
                     qPrintable(
                         QStringLiteral("frames %1 ns apart").arg(sentAtNs[i] - sentAtNs[i - 1])));
        }
        // The last frame is the picture as the changes left it.
        QTRY_COMPARE(f.receiver.packets.constLast().data.mid(10), expectedFrame(f.widget));
        QCOMPARE(qsizetype(stream.framesSent()), f.receiver.packets.size());
    }

    void e131SendsUniversesAndKeepsAlive() {
        usrGlimmra widget;
        widget.SetColumns(20);
        widget.SetRows(10); // 200 LEDs: 170 in the first universe, 30 in the second
        widget.SetLed(19, 9, true);
        Receiver receiver;
        LedStream stream(&widget);
        stream.setUniverse(3);
        stream.setTarget(LedStream::Protocol::E131, QStringLiteral("127.0.0.1"), receiver.port());
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 2, 2000);
        const auto universe = [](const QByteArray& p) {
            return int(static_cast<unsigned char>(p[113]) << 8 |
                       static_cast<unsigned char>(p[114]));
        };
        QCOMPARE(universe(receiver.packets[0].data), 3);
        QCOMPARE(universe(receiver.packets[1].data), 4);
        QCOMPARE(receiver.packets[0].data.mid(44, 8), QByteArray("glimmra\0", 8));
        QCOMPARE(receiver.packets[0].data.mid(126) + receiver.packets[1].data.mid(126),
                 expectedFrame(widget));
        // Unchanged, the frame comes again within a second, with the next sequence number.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 4, 1500);
        QVERIFY(receiver.packets[2].atMs - receiver.packets[0].atMs >= 800);
        QCOMPARE(receiver.packets[2].data.mid(126), receiver.packets[0].data.mid(126));
        QCOMPARE(quint8(receiver.packets[2].data[111]), quint8(receiver.packets[0].data[111] + 1));
    }

    void e131EndsItsStream_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the stream deleted") << "delete";
        QTest::newRow("the widget destroyed") << "widget";
        QTest::newRow("the target replaced") << "replace";
        QTest::newRow("another universe") << "universe";
    }
    void e131EndsItsStream() {
        QFETCH(QString, how);
        auto widget = std::make_unique<usrGlimmra>();
        widget->SetColumns(20);
        widget->SetRows(10); // two universes
        Receiver receiver;
        Receiver other;
        auto stream = std::make_unique<LedStream>(widget.get());
        stream->setTargets({e131Target(receiver.port(), 5)});
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 2, 2000);
        const QByteArray data = receiver.packets[0].data.mid(126);
        if (how == QLatin1String("delete")) {
            stream.reset();
        } else if (how == QLatin1String("widget")) {
            widget.reset();
        } else if (how == QLatin1String("replace")) {
            stream->setTargets({e131Target(other.port(), 5)});
            QTRY_COMPARE_WITH_TIMEOUT(other.packets.size(), 2, 2000);
            QCOMPARE(optionsOf(other.packets[0].data), 0);
        } else {
            stream->setUniverse(7);
        }
        QTest::qWait(200);
        // Three packets a universe with the Stream_Terminated bit, their sequence numbers
        // going on; then nothing more.
        QList<Packet> ends = receiver.packets.mid(2);
        if (how == QLatin1String("universe")) {
            ends.removeIf([](const Packet& p) { return optionsOf(p.data) == 0; });
        }
        QCOMPARE(ends.size(), 6);
        QMap<int, int> perUniverse;
        for (qsizetype i = 0; i < ends.size(); ++i) {
            const QByteArray& p = ends[i].data;
            QCOMPARE(optionsOf(p), 0x40);
            ++perUniverse[big16(p, 113)];
            QCOMPARE(quint8(p[111]), quint8(receiver.packets[0].data[111] + 1 + i / 2));
        }
        QCOMPARE(perUniverse, (QMap<int, int>{{5, 3}, {6, 3}}));
        QCOMPARE(ends[0].data.mid(126), data);
        QTest::qWait(1200); // past the keep-alive: the old universes hear nothing more
        QCOMPARE(std::count_if(receiver.packets.begin() + 2, receiver.packets.end(),
                               [](const Packet& p) { return big16(p.data, 113) < 7; }),
                 6);
    }

    void e131CarriesPriorityAndSynchronises() {
        usrGlimmra widget;
        widget.SetColumns(20);
        widget.SetRows(10);
        Receiver receiver;
        LedStream stream(&widget);
        LedStream::Target t = e131Target(receiver.port(), 3);
        t.priority = 150;
        t.syncUniverse = 40;
        stream.setTargets({t});
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 3, 2000);
        widget.SetLed(0, 0, true);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 6, 2000);
        // Each frame: its two universes, then the sync packet of universe 40.
        for (int frame = 0; frame < 2; ++frame) {
            for (int i = 0; i < 2; ++i) {
                const QByteArray& p = receiver.packets[frame * 3 + i].data;
                QVERIFY(isE131Data(p));
                QCOMPARE(int(static_cast<unsigned char>(p[108])), 150);
                QCOMPARE(big16(p, 109), 40);
            }
            const QByteArray& sync = receiver.packets[frame * 3 + 2].data;
            QVERIFY2(isE131Sync(sync), sync.toHex().constData());
            QCOMPARE(big16(sync, 45), 40);
            QCOMPARE(sync.mid(22, 16), receiver.packets[0].data.mid(22, 16)); // the same CID
        }
        QCOMPARE(quint8(receiver.packets[5].data[44]), quint8(receiver.packets[2].data[44] + 1));
    }

    void everyStreamOfAUserHasItsCid() {
        usrGlimmra widget;
        Receiver receiver;
        {
            LedStream one(&widget);
            one.setTargets({e131Target(receiver.port())});
            QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 1, 2000);
        }
        LedStream two(&widget);
        two.setTargets({e131Target(receiver.port())});
        QTRY_VERIFY_WITH_TIMEOUT(receiver.packets.size() > 4, 2000);
        const QByteArray cid = glimmra::e131::configuredCid().toRfc4122();
        for (const Packet& p : std::as_const(receiver.packets)) {
            QCOMPARE(p.data.mid(22, 16).toHex(), cid.toHex());
        }
    }

    void artNetSendsPortAddressesAndSyncs() {
        usrGlimmra widget;
        widget.SetColumns(20);
        widget.SetRows(10);
        widget.SetLed(19, 9, true);
        Receiver receiver;
        LedStream stream(&widget);
        LedStream::Target t;
        t.protocol = LedStream::Protocol::ArtNet;
        t.host = QStringLiteral("127.0.0.1");
        t.port = receiver.port();
        t.universe = 0x1234 & 0x7FFF;
        t.syncUniverse = 1;
        stream.setTargets({t});
        QCOMPARE(stream.port(), receiver.port());
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 3, 2000);
        const QByteArray& first = receiver.packets[0].data;
        QCOMPARE(first.size(), 18 + 512);
        QCOMPARE(first.left(8), QByteArray("Art-Net\0", 8));
        QCOMPARE(first.mid(8, 2).toHex(), QByteArray("0050"));
        // Port address 0x1234: sub-net and universe 0x34, net 0x12; then 0x1235.
        QCOMPARE(first.mid(14, 2).toHex(), QByteArray("3412"));
        QCOMPARE(receiver.packets[1].data.mid(14, 2).toHex(), QByteArray("3512"));
        QCOMPARE(first.mid(18, 510) + receiver.packets[1].data.mid(18, 90), expectedFrame(widget));
        QCOMPARE(receiver.packets[2].data.toHex(), QByteArray("4172742d4e6574000052000e0000"));
        // Unchanged, nothing more: Art-Net needs no keep-alive from this side.
        QTest::qWait(1200);
        QCOMPARE(receiver.packets.size(), 3);
    }

    void targetsShowTheirOwnParts() {
        usrGlimmra widget;
        widget.SetColumns(4);
        widget.SetRows(2);
        widget.SetLed(0, 0, true);
        widget.SetLed(3, 1, true);
        Receiver left;
        Receiver right;
        LedStream stream(&widget);
        int frames = 0;
        connect(&stream, &LedStream::frameSent, this, [&] { ++frames; });
        LedStream::Target a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = left.port();
        a.region = QRect(0, 0, 2, 2);
        LedStream::Target b = a;
        b.port = right.port();
        b.region = QRect(2, 0, 3, 2); // one column past the display: black
        b.mapping.origin = glimmra::LedOrigin::BottomRight;
        b.mapping.brightness = 50;
        stream.setTargets({a, b});
        QTRY_COMPARE_WITH_TIMEOUT(left.packets.size(), 1, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(right.packets.size(), 1, 2000);
        const QByteArray full = glimmra::captureFrame(widget);
        const auto led = [&](int x, int y) { return full.mid((y * 4 + x) * 3, 3); };
        QCOMPARE(left.packets[0].data.mid(10), led(0, 0) + led(1, 0) + led(0, 1) + led(1, 1));
        const QByteArray black(3, '\0');
        const QByteArray rightPart = led(2, 0) + led(3, 0) + black + led(2, 1) + led(3, 1) + black;
        QCOMPARE(right.packets[0].data.mid(10), glimmra::mapFrame(rightPart, 3, 2, b.mapping));
        QCOMPARE(frames, 1);
        // A change in the right half goes only there.
        widget.SetLed(2, 0, true);
        QTRY_COMPARE_WITH_TIMEOUT(right.packets.size(), 2, 2000);
        QTest::qWait(200);
        QCOMPARE(left.packets.size(), 1);
        QCOMPARE(stream.targets().size(), 2);
        QCOMPARE(stream.targets()[1].region, QRect(2, 0, 3, 2));
    }

    void aRefusedSendIsReportedOnce() {
        usrGlimmra widget;
        std::uint16_t closedPort = 0;
        {
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            closedPort = probe.localPort();
        }
        LedStream stream(&widget);
        QSignalSpy errors(&stream, &LedStream::errorOccurred);
        stream.setTarget(LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"), closedPort);
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(60);
            widget.ToggleLed(0, 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 2000);
        QTest::qWait(300);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0][0].toString().contains(QStringLiteral("niemand")),
                 qPrintable(errors[0][0].toString()));
    }

    void anUnknownHostIsReported() {
        usrGlimmra widget;
        LedStream stream(&widget);
        QSignalSpy errors(&stream, &LedStream::errorOccurred);
        stream.setTarget(LedStream::Protocol::Ddp, QStringLiteral("no-such-host.invalid"));
        // A resolver that does not answer takes long to give up.
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 40000);
        QCOMPARE(errors[0][0].toString(),
                 QStringLiteral("Der Rechner „no-such-host.invalid“ ist unbekannt."));
        QCOMPARE(stream.framesSent(), std::uint64_t(0));
    }

    void theWidgetMayGoFirst() {
        Receiver receiver;
        auto* widget = new usrGlimmra;
        LedStream stream(widget);
        stream.setTarget(LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"), receiver.port());
        QTRY_COMPARE_WITH_TIMEOUT(receiver.packets.size(), 1, 2000);
        delete widget;
        QTest::qWait(150);
        QCOMPARE(receiver.packets.size(), 1);
    }

    void defaultsAndLimits() {
        usrGlimmra widget;
        LedStream stream(&widget);
        QCOMPARE(stream.rate(), 40);
        QCOMPARE(stream.port(), std::uint16_t(4048));
        stream.setTarget(LedStream::Protocol::E131, QString());
        QCOMPARE(stream.port(), std::uint16_t(5568));
        stream.setRate(1000);
        QCOMPARE(stream.rate(), 200);
        stream.setRate(0);
        QCOMPARE(stream.rate(), 1);
        stream.setUniverse(70000);
        QCOMPARE(stream.universe(), 63999);
    }
};

QTEST_MAIN(TestLedStream)
#include "test_led_stream.moc"
