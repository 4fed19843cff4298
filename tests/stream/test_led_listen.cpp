// The receiver's side: frames put together from the library's own packets, the
// terminal picture, and what the command line takes.
#include "frame_assembler.h"
#include "listen_options.h"
#include "picture.h"

#include <Glimmra/LedPackets.h>

#include <QtTest>

namespace {

QByteArray ramp(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * 13 + 1);
    }
    return data;
}

// One E1.31 data packet of `count` channels, all `fill`: the library's packet, with the
// two channels a universe has past its 170 LEDs added where asked.
QByteArray universePacket(int universe, int count, char fill) {
    const glimmra::e131::Source source{QUuid::createUuid()};
    QByteArray packet =
        glimmra::e131::packets(QByteArray(std::min(count, 510), fill), universe, 1, source)
            .constFirst();
    packet.append(QByteArray(std::max(0, count - 510), fill));
    const auto put16 = [&](int at, int value) {
        packet[at] = static_cast<char>(value >> 8);
        packet[at + 1] = static_cast<char>(value & 0xFF);
    };
    for (const int layer : {16, 38, 115}) {
        put16(layer, 0x7000 | static_cast<int>(packet.size() - layer));
    }
    put16(123, count + 1);
    return packet;
}

} // namespace

class TestLedListen : public QObject {
    Q_OBJECT

private slots:
    void ddpFramesComeTogetherAtThePush() {
        ledlisten::DdpAssembler assembler;
        std::uint8_t sequence = 1;
        for (const int size : {43200, 6, 1440}) {
            const QByteArray data = ramp(size);
            const QList<QByteArray> packets = glimmra::ddp::packets(data, sequence);
            for (qsizetype i = 0; i + 1 < packets.size(); ++i) {
                QVERIFY(!assembler.add(packets[i]));
            }
            const std::optional<QByteArray> frame = assembler.add(packets.constLast());
            QVERIFY(frame);
            QCOMPARE(*frame, data);
        }
        QVERIFY(!assembler.add(QByteArray("not a packet")));
    }

    void e131FramesAreOneSequenceNumber() {
        ledlisten::E131Assembler assembler(4);
        const glimmra::e131::Source source{QUuid::createUuid()};
        const QByteArray first = ramp(400 * 3);
        const QByteArray second = ramp(400 * 3).toUpper();
        QList<QByteArray> packets = glimmra::e131::packets(first, 4, 1, source);
        QCOMPARE(packets.size(), 3);
        for (const QByteArray& p : packets) {
            QVERIFY(!assembler.add(p));
        }
        // The next number completes the first frame.
        packets = glimmra::e131::packets(second, 4, 2, source);
        const std::optional<QByteArray> done = assembler.add(packets[0]);
        QVERIFY(done);
        QCOMPARE(*done, first);
        assembler.add(packets[1]);
        assembler.add(packets[2]);
        QCOMPARE(assembler.flush().value(), second);
        QVERIFY(!assembler.flush());
    }

    void e131UniversesKeepTheirPlace_data() {
        QTest::addColumn<QList<QByteArray>>("packets");
        QTest::addColumn<QByteArray>("frame");
        const QByteArray ones(510, '\x11');
        const QByteArray twos(510, '\x22');
        QTest::newRow("510 slots each")
            << QList<QByteArray>{universePacket(1, 510, 0x11), universePacket(2, 510, 0x22)}
            << ones + twos;
        // A universe holds 512 slots; the two past its 170 LEDs belong to no LED.
        QTest::newRow("512 slots, in order")
            << QList<QByteArray>{universePacket(1, 512, 0x11), universePacket(2, 512, 0x22)}
            << ones + twos;
        QTest::newRow("512 slots, the next universe first")
            << QList<QByteArray>{universePacket(2, 512, 0x22), universePacket(1, 512, 0x11)}
            << ones + twos;
        QTest::newRow("512 slots, the last universe")
            << QList<QByteArray>{universePacket(1, 512, 0x11)} << ones;
        QTest::newRow("a universe left out stays dark")
            << QList<QByteArray>{universePacket(1, 510, 0x11), universePacket(3, 3, 0x33)}
            << ones + QByteArray(510, '\0') + QByteArray(3, '\x33');
    }
    void e131UniversesKeepTheirPlace() {
        QFETCH(QList<QByteArray>, packets);
        QFETCH(QByteArray, frame);
        ledlisten::E131Assembler assembler(1);
        for (const QByteArray& p : packets) {
            QVERIFY(!assembler.add(p));
        }
        const QByteArray got = assembler.flush().value();
        QCOMPARE(got.size(), frame.size());
        QCOMPARE(got.toHex(' '), frame.toHex(' '));
    }

    void pictureTellsLitFromUnlit() {
        // Lit red, unlit dark red, one hidden (black): black and dark red are both dark.
        const QByteArray rgb = QByteArray::fromHex("FF0000 400000 000000 FF0000");
        QCOMPARE(ledlisten::picture(rgb, 2), QStringLiteral("█·\n·█\n"));
        // One colour everywhere: nothing stands out, nothing is lit.
        QCOMPARE(ledlisten::picture(QByteArray::fromHex("400000400000400000"), 3),
                 QStringLiteral("···\n"));
        // A last row that is not full still ends its line.
        QCOMPARE(ledlisten::picture(QByteArray::fromHex("FFFFFF000000FFFFFF"), 2),
                 QStringLiteral("█·\n█\n"));
        QCOMPARE(ledlisten::hexRows(QByteArray::fromHex("0A0B0C 102030 FFFFFF"), 2),
                 QStringLiteral("0A0B0C 102030\nFFFFFF\n"));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("textHas");
        QTest::newRow("ddp, its port") << QStringList{"listen", "ddp", "-c", "60"} << true << "";
        QTest::newRow("e131 with port")
            << QStringList{"listen", "e131:6000", "--columns=8"} << true << "";
        QTest::newRow("no command") << QStringList{} << false << "Es fehlt der Befehl listen.";
        QTest::newRow("other command")
            << QStringList{"send"} << false << "Unbekannter Befehl „send“.";
        QTest::newRow("no protocol") << QStringList{"listen"} << false << "Es fehlt das Protokoll";
        QTest::newRow("bad protocol")
            << QStringList{"listen", "udp", "-c", "1"} << false << "„udp“ ist kein Protokoll";
        QTest::newRow("bad port") << QStringList{"listen", "ddp:0", "-c", "1"} << false
                                  << "Der Port „0“ ist keine Zahl von 1 bis 65535.";
        QTest::newRow("no columns")
            << QStringList{"listen", "ddp"} << false << "Es fehlt --columns N";
        QTest::newRow("unknown option")
            << QStringList{"listen", "ddp", "-c", "1", "--x"} << false << "Unbekannte Option „x“.";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, textHas);
        const ledlisten::ListenOptions o =
            ledlisten::parseListenArguments(QStringList{QStringLiteral("glimmra-led")} + args);
        QCOMPARE(o.action == ledlisten::ListenOptions::Action::Listen, ok);
        QVERIFY2(o.text.contains(textHas), qPrintable(o.text));
        if (ok) {
            QCOMPARE(int(o.port), args.at(1) == QLatin1String("ddp") ? 4048 : 6000);
        }
    }
};

QTEST_APPLESS_MAIN(TestLedListen)
#include "test_led_listen.moc"
