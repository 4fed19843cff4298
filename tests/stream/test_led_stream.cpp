// The stream against a real UDP receiver on the loopback: a frame when the LEDs change
// and none while they stay, bursts coalesced under the rate, E1.31 universes and its
// keep-alive, and the German reports of a refused send and an unknown host.
#include <Glimmra/LedStream.h>

#include <Glimmra/color.h>
#include <Glimmra/usrGlimmra.h>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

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

} // namespace

class TestLedStream : public QObject {
    Q_OBJECT

private slots:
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
