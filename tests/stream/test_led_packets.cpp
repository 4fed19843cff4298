// The packets of both protocols against bytes worked out by hand from the protocols'
// definitions, and how a frame is split over packets and universes.
#include <Glimmra/LedPackets.h>

#include <QtTest>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray ramp(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * 7 + 3);
    }
    return data;
}

const QUuid cid(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));

} // namespace

class TestLedPackets : public QObject {
    Q_OBJECT

private slots:
    void ddpSmallFrameIsOnePushedPacket() {
        std::uint8_t sequence = 1;
        const QList<QByteArray> packets = glimmra::ddp::packets(hex("010203 040506"), sequence);
        QCOMPARE(packets.size(), 1);
        // Version 1 with push, sequence 1, RGB 8 bit, display 1, offset 0, length 6.
        QCOMPARE(packets[0].toHex(' '), hex("41 01 0B 01 00000000 0006 010203040506").toHex(' '));
        QCOMPARE(sequence, std::uint8_t(2));
    }

    void ddpSplitsAt1440BytesWithOffsets() {
        const QByteArray data = ramp(1443);
        std::uint8_t sequence = 15;
        const QList<QByteArray> packets = glimmra::ddp::packets(data, sequence);
        QCOMPARE(packets.size(), 2);
        // First: no push, sequence 15, offset 0, 1440 (0x05A0) bytes.
        QCOMPARE(packets[0].left(10).toHex(' '), hex("40 0F 0B 01 00000000 05A0").toHex(' '));
        QCOMPARE(packets[0].mid(10), data.left(1440));
        // Last: push, the sequence wrapped from 15 to 1, offset 1440, the 3 bytes left.
        QCOMPARE(packets[1].left(10).toHex(' '), hex("41 01 0B 01 000005A0 0003").toHex(' '));
        QCOMPARE(packets[1].mid(10), data.mid(1440));
        QCOMPARE(sequence, std::uint8_t(2));
    }

    void ddpPacketCounts_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("lastLength");
        QTest::newRow("empty") << 0 << 1 << 0;
        QTest::newRow("exactly one packet") << 1440 << 1 << 1440;
        QTest::newRow("120 x 120 LEDs") << 43200 << 30 << 1440;
        QTest::newRow("one byte over") << 2881 << 3 << 1;
    }
    void ddpPacketCounts() {
        QFETCH(int, bytes);
        QFETCH(int, packets);
        QFETCH(int, lastLength);
        std::uint8_t sequence = 1;
        const QList<QByteArray> out = glimmra::ddp::packets(ramp(bytes), sequence);
        QCOMPARE(out.size(), packets);
        for (int i = 0; i < out.size(); ++i) {
            const auto* h = reinterpret_cast<const unsigned char*>(out[i].constData());
            QCOMPARE(bool(h[0] & 0x01), i == out.size() - 1);
            QCOMPARE(int(h[1]), i % 15 + 1);
            QCOMPARE(int(h[4] << 24 | h[5] << 16 | h[6] << 8 | h[7]), i * 1440);
        }
        QCOMPARE(out.last().size() - 10, lastLength);
    }

    void e131PacketOfOneLed() {
        const glimmra::e131::Source source{cid};
        const QList<QByteArray> packets = glimmra::e131::packets(hex("AABBCC"), 7, 9, source);
        QCOMPARE(packets.size(), 1);
        QByteArray expected;
        // Root layer: preamble 16, postamble 0, the ACN identifier, flags and length
        // (129 - 16 = 113), the data vector 4, the CID.
        expected += hex("0010 0000 4153432D45312E3137000000 7071 00000004");
        expected += hex("00112233445566778899AABBCCDDEEFF");
        // Framing layer: flags and length (129 - 38 = 91), vector 2, the source name in
        // 64 bytes, priority 100, no sync universe, sequence 9, no options, universe 7.
        expected += hex("705B 00000002");
        expected += QByteArray("glimmra") + QByteArray(57, '\0');
        expected += hex("64 0000 09 00 0007");
        // DMP layer: flags and length (129 - 115 = 14), set property, address and data
        // type A1, first address 0, increment 1, 4 values: the start code and 3 channels.
        expected += hex("700E 02 A1 0000 0001 0004 00 AABBCC");
        QCOMPARE(packets[0].toHex(' '), expected.toHex(' '));
    }

    void e131FillsConsecutiveUniverses() {
        // 171 LEDs: a full universe of 170, then one LED in the next.
        const QByteArray data = ramp(171 * 3);
        const QList<QByteArray> packets =
            glimmra::e131::packets(data, 5, 200, glimmra::e131::Source{cid});
        QCOMPARE(packets.size(), 2);
        const auto at16 = [](const QByteArray& p, int i) {
            return int(static_cast<unsigned char>(p[i]) << 8 |
                       static_cast<unsigned char>(p[i + 1]));
        };
        QCOMPARE(at16(packets[0], 113), 5);
        QCOMPARE(at16(packets[1], 113), 6);
        QCOMPARE(at16(packets[0], 123), 511);
        QCOMPARE(at16(packets[1], 123), 4);
        QCOMPARE(packets[0].size(), 126 + 510);
        QCOMPARE(at16(packets[0], 16), 0x7000 | (636 - 16));
        QCOMPARE(packets[0].mid(126) + packets[1].mid(126), data);
        for (const QByteArray& p : packets) {
            QCOMPARE(int(static_cast<unsigned char>(p[111])), 200);
        }
        QCOMPARE(glimmra::e131::universesFor(170), 1);
        QCOMPARE(glimmra::e131::universesFor(171), 2);
        QCOMPARE(glimmra::e131::universesFor(0), 1);
    }

    void e131RefusesUniversesPastTheLast() {
        const glimmra::e131::Source source{cid};
        QCOMPARE(glimmra::e131::packets(ramp(170 * 3), 63999, 1, source).size(), 1);
        QVERIFY(glimmra::e131::packets(ramp(171 * 3), 63999, 1, source).isEmpty());
        QVERIFY(glimmra::e131::packets(ramp(3), 0, 1, source).isEmpty());
    }

    void e131OptionsAndSyncAddress() {
        const glimmra::e131::Source source{cid, QStringLiteral("glimmra"), 7};
        const QByteArray p = glimmra::e131::packets(hex("AABBCC"), 2, 5, source,
                                                    glimmra::e131::optionStreamTerminated, 300)
                                 .constFirst();
        // Priority 7, sync universe 300 (0x012C), sequence 5, options 0x40, universe 2.
        QCOMPARE(p.mid(108, 7).toHex(' '), hex("07 012C 05 40 0002").toHex(' '));
        QCOMPARE(p.mid(126), hex("AABBCC"));
        QVERIFY(glimmra::e131::packets(hex("AABBCC"), 2, 5, source, 0, 64000).isEmpty());
    }

    void e131SyncPacket() {
        const QByteArray p = glimmra::e131::syncPacket(cid, 17, 0x1234);
        QByteArray expected;
        // Root layer: as for data but the extended vector 8 and 49 - 16 = 33 bytes.
        expected += hex("0010 0000 4153432D45312E3137000000 7021 00000008");
        expected += hex("00112233445566778899AABBCCDDEEFF");
        // Framing layer: 49 - 38 = 11 bytes, the synchronisation vector 1, sequence 17,
        // the sync universe, two reserved bytes.
        expected += hex("700B 00000001 11 1234 0000");
        QCOMPARE(p.toHex(' '), expected.toHex(' '));
        QVERIFY(glimmra::e131::syncPacket(cid, 1, 0).isEmpty());
        QVERIFY(glimmra::e131::syncPacket(cid, 1, 64000).isEmpty());
    }

    void e131MulticastGroups_data() {
        QTest::addColumn<int>("universe");
        QTest::addColumn<QString>("group");
        QTest::newRow("1") << 1 << "239.255.0.1";
        QTest::newRow("256") << 256 << "239.255.1.0";
        QTest::newRow("63999") << 63999 << "239.255.249.255";
    }
    void e131MulticastGroups() {
        QFETCH(int, universe);
        QFETCH(QString, group);
        QCOMPARE(glimmra::e131::multicastGroup(universe).toString(), group);
    }

    void artNetDmxPacket() {
        const QList<QByteArray> packets = glimmra::artnet::packets(hex("AABBCC"), 0x7FFF, 9);
        QCOMPARE(packets.size(), 1);
        // "Art-Net", OpCode 0x5000 low byte first, version 14, sequence 9, physical 0,
        // port address 0x7FFF as SubUni 0xFF and Net 0x7F, length 512, the data padded.
        QCOMPARE(packets[0].left(21).toHex(' '),
                 hex("4172742D4E657400 0050 000E 09 00 FF 7F 0200 AABBCC").toHex(' '));
        QCOMPARE(packets[0].size(), 18 + 512);
        QCOMPARE(packets[0].mid(21), QByteArray(509, '\0'));
        QCOMPARE(glimmra::artnet::syncPacket().toHex(' '),
                 hex("4172742D4E657400 0052 000E 00 00").toHex(' '));
    }

    void artNetFillsConsecutivePortAddresses() {
        const QByteArray data = ramp(171 * 3);
        const QList<QByteArray> packets = glimmra::artnet::packets(data, 0x00FF, 1);
        QCOMPARE(packets.size(), 2);
        // 0x00FF then 0x0100: the universe carries into the net's byte.
        QCOMPARE(packets[0].mid(14, 2).toHex(), QByteArray("ff00"));
        QCOMPARE(packets[1].mid(14, 2).toHex(), QByteArray("0001"));
        QCOMPARE(packets[0].mid(18, 510) + packets[1].mid(18, 3), data);
        QCOMPARE(packets[0].mid(18 + 510, 2), QByteArray(2, '\0'));
        QVERIFY(glimmra::artnet::packets(data, 32767, 1).isEmpty());
        QVERIFY(glimmra::artnet::packets(data, -1, 1).isEmpty());
        QCOMPARE(glimmra::artnet::packets(QByteArray(), 0, 1).size(), 1);
    }

    void e131CutsALongNameAtACharacter() {
        // 62 ASCII letters then "ä" (2 bytes) would leave no room for the 0 byte.
        glimmra::e131::Source source{cid, QString(62, u'x') + QStringLiteral("äz")};
        const QByteArray packet = glimmra::e131::packets(ramp(3), 1, 1, source).constFirst();
        const QByteArray name = packet.mid(44, 64);
        QCOMPARE(name.left(62), QByteArray(62, 'x'));
        QCOMPARE(name.mid(62), QByteArray(2, '\0'));
    }
};

QTEST_APPLESS_MAIN(TestLedPackets)
#include "test_led_packets.moc"
