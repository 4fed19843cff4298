// The receiver's side: frames put together from the library's own packets (DDP, E1.31
// with its previews and stream ends, Art-Net), the terminal picture and when a frame is
// too big for it, and what the command line takes.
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

    void e131SkipsPreviewsAndEndsOnce() {
        ledlisten::E131Assembler assembler(1);
        const glimmra::e131::Source source{QUuid::createUuid()};
        const QByteArray picture = ramp(200 * 3);
        for (const QByteArray& p : glimmra::e131::packets(picture, 1, 1, source)) {
            QVERIFY(!assembler.add(p));
        }
        // A preview for a visualiser: no frame of its own, and the frame before still open.
        for (const QByteArray& p :
             glimmra::e131::packets(ramp(9), 1, 2, source, glimmra::e131::optionPreview, 0)) {
            QVERIFY(!assembler.add(p));
        }
        QVERIFY(!assembler.takeStreamEnd());
        // The end: the frame before it comes out first, the end is said once for the
        // three packets of both universes.
        int ends = 0;
        std::optional<QByteArray> last;
        for (std::uint8_t s = 3; s < 6; ++s) {
            for (const QByteArray& p : glimmra::e131::packets(
                     picture, 1, s, source, glimmra::e131::optionStreamTerminated, 0)) {
                if (std::optional<QByteArray> f = assembler.add(p)) {
                    QVERIFY(!last);
                    last = f;
                }
                ends += assembler.takeStreamEnd();
            }
        }
        QCOMPARE(last.value(), picture);
        QCOMPARE(ends, 1);
        QVERIFY(!assembler.flush());
        // A new stream, and its end, is said again.
        for (const QByteArray& p : glimmra::e131::packets(picture, 1, 9, source)) {
            assembler.add(p);
        }
        assembler.add(
            glimmra::e131::packets(picture, 1, 10, source, glimmra::e131::optionStreamTerminated, 0)
                .constFirst());
        QVERIFY(assembler.takeStreamEnd());
    }

    void artNetFramesComeTogether_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("sync");
        QTest::newRow("port address 0, by sequence number") << 0 << false;
        QTest::newRow("0x7FF0, by ArtSync") << 0x7FF0 << true;
    }
    void artNetFramesComeTogether() {
        QFETCH(int, first);
        QFETCH(bool, sync);
        ledlisten::ArtNetAssembler assembler(first);
        const QByteArray one = ramp(400 * 3);
        const QByteArray two = ramp(400 * 3).toUpper();
        QList<QByteArray> packets = glimmra::artnet::packets(one, first, 1);
        QCOMPARE(packets.size(), 3);
        for (const QByteArray& p : packets) {
            QVERIFY(!assembler.add(p));
        }
        std::optional<QByteArray> done;
        if (sync) {
            done = assembler.add(glimmra::artnet::syncPacket());
        } else {
            // The next sequence number completes the frame before.
            done = assembler.add(glimmra::artnet::packets(two, first, 2).constFirst());
        }
        // Each packet carries 512 channels, of which the frame takes 510 a universe.
        QCOMPARE(done.value().left(one.size()), one);
        QCOMPARE(done->size(), 3 * 510);
        // Without sequence numbers, a port address again begins the next frame.
        ledlisten::ArtNetAssembler unnumbered(first);
        for (const QByteArray& p : glimmra::artnet::packets(one, first, 0)) {
            QVERIFY(!unnumbered.add(p));
        }
        QCOMPARE(unnumbered.add(glimmra::artnet::packets(two, first, 0).constFirst())
                     .value()
                     .left(one.size()),
                 one);
        // Other Art-Net packets and port addresses below the first are no frame.
        QVERIFY(!assembler.add(QByteArray("Art-Net\0\x00\x20\x00\x0e", 12)));
        if (first > 0) {
            QVERIFY(!assembler.add(glimmra::artnet::packets(one, first - 1, 7).constFirst()));
        }
    }

    void bigFramesAreSaidInOneLine_data() {
        QTest::addColumn<int>("leds");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QString>("why");
        QTest::newRow("fits") << 14400 << 120 << false << 200 << "";
        QTest::newRow("no terminal known") << 14400 << 120 << false << 0 << "";
        QTest::newRow("too many LEDs")
            << 65537 << 120 << false << 0 << "nicht gezeigt: mehr als 65536 LEDs (--max-leds)";
        QTest::newRow("wider than the terminal")
            << 14400 << 120 << false << 80
            << "nicht gezeigt: 120 Zeichen breit, das Terminal hat 80 Spalten";
        QTest::newRow("hex, wider") << 100 << 20 << true << 120
                                    << "nicht gezeigt: 139 Zeichen breit, das Terminal hat 120 "
                                       "Spalten";
        QTest::newRow("one short row") << 10 << 120 << false << 80 << "";
    }
    void bigFramesAreSaidInOneLine() {
        QFETCH(int, leds);
        QFETCH(int, columns);
        QFETCH(bool, hex);
        QFETCH(int, terminal);
        QFETCH(QString, why);
        QCOMPARE(ledlisten::notShown(leds, columns, hex, 65536, terminal).value_or(QString()), why);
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
        QTest::newRow("artnet, port address 0")
            << QStringList{"listen", "artnet", "-c", "8", "-u", "0"} << true << "";
        QTest::newRow("e131 has no universe 0")
            << QStringList{"listen", "e131", "-c", "8", "-u", "0"} << false
            << "keine Zahl von 1 bis 63999";
        QTest::newRow("artnet past its last")
            << QStringList{"listen", "artnet", "-c", "8", "-u", "32768"} << false
            << "keine Zahl von 0 bis 32767";
        QTest::newRow("bind anywhere")
            << QStringList{"listen", "ddp", "-c", "8", "--bind", "0.0.0.0"} << true << "";
        QTest::newRow("bind to a name") << QStringList{"listen", "ddp", "-c", "8", "--bind", "host"}
                                        << false << "„host“ ist keine IP-Adresse";
        QTest::newRow("max-leds 0") << QStringList{"listen", "ddp", "-c", "8", "--max-leds", "0"}
                                    << false << "Die LED-Zahl „0“";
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
            const QMap<QString, int> ports{{"ddp", 4048}, {"e131:6000", 6000}, {"artnet", 6454}};
            QCOMPARE(int(o.port), ports.value(args.at(1)));
            QCOMPARE(o.bind, args.contains("--bind") ? QStringLiteral("0.0.0.0")
                                                     : QStringLiteral("127.0.0.1"));
            QCOMPARE(o.universe, args.at(1) == QLatin1String("artnet") ? 0 : 1);
            QCOMPARE(o.maxLeds, 65536);
        }
    }
};

QTEST_APPLESS_MAIN(TestLedListen)
#include "test_led_listen.moc"
