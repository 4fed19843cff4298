// The stream's packets as a third party reads them: a display streams without a window
// (led_send_probe) and quits as a program does, its packets are captured on the
// loopback and decoded by tshark, E1.31 through the ACN dissector and Art-Net through
// its own, with no malformed packet and no expert warning: the data, the priority,
// the Stream_Terminated packets at the end, the Art-Net port addresses and ArtSync.
// tshark here does not know E1.31 sync packets, so this test reads those itself.
// Multicast runs in a network namespace of the test's own with only a loopback, where
// each universe has to go to its own group.
#include <Glimmra/LedPackets.h>

#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

int big16(const QByteArray& p, int i) {
    return int(static_cast<unsigned char>(p[i]) << 8 | static_cast<unsigned char>(p[i + 1]));
}

// tshark capturing UDP on the loopback into a file until stop().
class Capture {
public:
    explicit Capture(const QString& file) : file_(file) {}
    ~Capture() { stop(); }

    // Empty on success, else why not.
    QString start(const QString& filter) {
        process_.setProgram(QStringLiteral("tshark"));
        process_.setArguments({"-i", "lo", "-w", file_, "-f", filter});
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start();
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(100);
            said += process_.readAll();
            if (said.contains("Capturing on")) {
                // Said a moment before the first packets are caught.
                QTest::qWait(1000);
                return {};
            }
        }
        return QString::fromLocal8Bit(said + process_.readAll());
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        // Let the kernel hand the last packets over first.
        QTest::qWait(300);
        ::kill(pid_t(process_.processId()), SIGINT);
        process_.waitForFinished(10000);
    }

private:
    QString file_;
    QProcess process_;
};

// The fields of every packet in `file`, one list a packet.
QList<QStringList> decode(const QString& file, const QStringList& options,
                          const QStringList& fields) {
    QStringList args{"-r", file};
    args += options;
    args += {"-T", "fields", "-E", "separator=\t", "-E", "occurrence=f"};
    for (const QString& f : fields) {
        args += {"-e", f};
    }
    QProcess tshark;
    tshark.start(QStringLiteral("tshark"), args);
    tshark.waitForFinished(60000);
    QList<QStringList> rows;
    for (const QString& line :
         QString::fromUtf8(tshark.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        rows << line.split(u'\t');
    }
    return rows;
}

// What tshark finds wrong with any packet: malformed ones and expert information.
QString problems(const QString& file, const QStringList& options) {
    QStringList args{"-r", file};
    args += options;
    args += {"-Y", "_ws.malformed || _ws.expert", "-V"};
    QProcess tshark;
    tshark.start(QStringLiteral("tshark"), args);
    tshark.waitForFinished(60000);
    if (tshark.exitStatus() != QProcess::NormalExit || tshark.exitCode() != 0) {
        // A filter it did not take would find nothing wrong with anything.
        return QStringLiteral("tshark failed: ") + QString::fromUtf8(tshark.readAllStandardError());
    }
    return QString::fromUtf8(tshark.readAllStandardOutput());
}

const QStringList acnOptions{"-o", "acn.dmx_enable:TRUE", "--enable-heuristic", "acn"};

} // namespace

class TestLedTshark : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The probe's environment: no screen, and the user configuration in our folder.
    QProcessEnvironment probeEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        return env;
    }

    // Runs the probe with a display of columns x rows for `ms` and the given outputs.
    void runProbe(int columns, int rows, int ms, const QStringList& outputs,
                  const QString& wrapper = {}) {
        QStringList args{QString::number(columns), QString::number(rows), QString::number(ms)};
        for (const QString& url : outputs) {
            args += {QStringLiteral("--led-output"), url};
        }
        QProcess probe;
        probe.setProcessEnvironment(probeEnvironment());
        if (wrapper.isEmpty()) {
            probe.start(qEnvironmentVariable("LED_SEND_PROBE"), args);
        } else {
            probe.start(QStringLiteral("unshare"),
                        QStringList{"-n", "bash", wrapper, dir_.filePath("mc.pcapng"),
                                    qEnvironmentVariable("LED_SEND_PROBE")} +
                            args);
        }
        QVERIFY(probe.waitForFinished(60000));
        const QByteArray errors = probe.readAllStandardError();
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 errors.constData());
        QVERIFY2(!errors.contains("LED-Ausgabe"), errors.constData());
    }

    void needCapture() {
        if (QStandardPaths::findExecutable(QStringLiteral("tshark")).isEmpty()) {
            QSKIP("tshark is not installed (scripts/setup-deps installs it)");
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    }

    void e131ReadsWellToTheEnd_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("sync");
        QTest::newRow("the defaults") << "universe=7" << 100 << 0;
        QTest::newRow("priority and sync") << "universe=7&priority=150&sync=40" << 150 << 40;
    }
    void e131ReadsWellToTheEnd() {
        QFETCH(QString, query);
        QFETCH(int, priority);
        QFETCH(int, sync);
        needCapture();
        QUdpSocket receiver; // so that the loopback answers no packet as unreachable
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        const QString file = dir_.filePath(QStringLiteral("e131-%1.pcapng").arg(sync));
        Capture capture(file);
        const QString failed =
            capture.start(QStringLiteral("udp port %1").arg(receiver.localPort()));
        if (!failed.isEmpty() && ::geteuid() != 0) {
            QSKIP(qPrintable(QStringLiteral("capturing on lo needs root here: ") + failed));
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // 200 LEDs: two universes.
        runProbe(20, 10, 700,
                 {QStringLiteral("e131://127.0.0.1:%1?%2").arg(receiver.localPort()).arg(query)});
        capture.stop();

        const QList<QStringList> rows =
            decode(file, acnOptions,
                   {"udp.length", "acn.dmx.universe", "acn.dmx.priority", "acn.dmx.reserved",
                    "acn.dmx.seq_number", "acn.dmx.option_s", "acn.cid", "acn.dmx.source_name"});
        QVERIFY(rows.size() > 10);
        QCOMPARE(problems(file, acnOptions), QString());
        const QString cid = glimmra::e131::configuredCid().toString(QUuid::WithoutBraces);
        QList<QStringList> data;
        int syncPackets = 0;
        for (const QStringList& r : rows) {
            if (r.value(0) == QLatin1String("57")) { // 8 bytes UDP header and 49 of sync
                ++syncPackets;
                continue;
            }
            QVERIFY2(!r.value(1).isEmpty(), qPrintable(r.join(u' '))); // decoded as E1.31
            QCOMPARE(r.value(2).toInt(), priority);
            QCOMPARE(r.value(3).toInt(), sync);
            QCOMPARE(r.value(6), cid);
            QCOMPARE(r.value(7), QStringLiteral("glimmra"));
            data << r;
        }
        // The last three of each universe end the stream, and only those.
        const qsizetype ends = 2 * glimmra::e131::terminatedPackets;
        QMap<int, int> ended;
        for (qsizetype i = 0; i < data.size(); ++i) {
            const bool terminated = data[i].value(5) == QLatin1String("1");
            QCOMPARE(terminated, i >= data.size() - ends);
            ended[data[i].value(1).toInt()] += terminated;
        }
        QCOMPARE(ended, (QMap<int, int>{{7, 3}, {8, 3}}));
        qInfo("%lld E1.31 packets decoded, the last %lld with Stream Terminated; %d sync packets",
              data.size(), ends, syncPackets);

        // The sync packets, as our own decoder reads them: each after a frame's two
        // universes, none after the end.
        QList<QByteArray> received;
        while (receiver.hasPendingDatagrams()) {
            received << receiver.receiveDatagram().data();
        }
        // The capture may have begun a packet or two late.
        QVERIFY(received.size() >= rows.size());
        int seenSync = 0;
        for (qsizetype i = 0; i < received.size(); ++i) {
            const QByteArray& p = received[i];
            if (p.size() != glimmra::e131::syncPacketSize) {
                continue;
            }
            ++seenSync;
            QCOMPARE(big16(p, 16), 0x7000 | (49 - 16));
            QCOMPARE(p.mid(18, 4).toHex(), QByteArray("00000008"));
            QCOMPARE(QUuid::fromRfc4122(p.mid(22, 16)).toString(QUuid::WithoutBraces), cid);
            QCOMPARE(p.mid(40, 4).toHex(), QByteArray("00000001"));
            QCOMPARE(big16(p, 45), sync);
            QCOMPARE(quint8(p[44]), quint8(seenSync)); // its own sequence numbers
            QVERIFY(i >= 2 && received[i - 1].size() > 126 && received[i - 2].size() > 126);
        }
        QVERIFY(seenSync >= syncPackets);
        QCOMPARE(syncPackets > 0, sync > 0);
        if (sync > 0) {
            QVERIFY(std::abs(syncPackets - int(data.size() - ends) / 2) <= 1);
        }
    }

    void artNetReadsWell_data() {
        QTest::addColumn<int>("portAddress");
        QTest::addColumn<bool>("sync");
        QTest::newRow("port address 0") << 0 << false;
        QTest::newRow("net 0x12, sub-net 3, universe 4, ArtSync") << 0x1234 << true;
    }
    void artNetReadsWell() {
        QFETCH(int, portAddress);
        QFETCH(bool, sync);
        needCapture();
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        const QString file = dir_.filePath(QStringLiteral("artnet-%1.pcapng").arg(portAddress));
        Capture capture(file);
        const QString failed =
            capture.start(QStringLiteral("udp port %1").arg(receiver.localPort()));
        if (!failed.isEmpty() && ::geteuid() != 0) {
            QSKIP(qPrintable(QStringLiteral("capturing on lo needs root here: ") + failed));
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        runProbe(20, 10, 500,
                 {QStringLiteral("artnet://127.0.0.1:%1?universe=%2%3")
                      .arg(receiver.localPort())
                      .arg(portAddress)
                      .arg(sync ? QStringLiteral("&sync=1") : QString())});
        capture.stop();

        const QStringList options{"-d",
                                  QStringLiteral("udp.port==%1,artnet").arg(receiver.localPort())};
        QCOMPARE(problems(file, options), QString());
        const QList<QStringList> rows =
            decode(file, options,
                   {"artnet.header.opcode", "artnet.header.protver", "artnet.output.sequence",
                    "artnet.output.universe", "artnet.output.length"});
        QVERIFY(rows.size() >= 4);
        int frames = 0;
        int firstSequence = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            QCOMPARE(r.value(1), QStringLiteral("14"));
            if (r.value(0) == QLatin1String("0x5200")) {
                QVERIFY(sync);
                QCOMPARE(rows.value(i - 1).value(3).toInt(), portAddress + 1);
                continue;
            }
            QCOMPARE(r.value(0), QStringLiteral("0x5000"));
            QCOMPARE(r.value(4), QStringLiteral("512"));
            // Two port addresses a frame, the second the next; one sequence number a frame.
            const bool second = r.value(3).toInt() == portAddress + 1;
            QVERIFY2(second || r.value(3).toInt() == portAddress, qPrintable(r.join(u' ')));
            frames += !second;
            if (firstSequence < 0) {
                firstSequence = r.value(2).toInt();
            }
            QCOMPARE(r.value(2).toInt(), firstSequence + std::max(frames - 1, 0));
        }
        QVERIFY(firstSequence >= 1 && firstSequence <= 3); // the capture may begin late
        const int expected = frames * 2 + (sync ? frames : 0);
        QVERIFY(std::abs(int(rows.size()) - expected) <= 2);
        qInfo("%d Art-Net frames decoded at port address %d%s", frames, portAddress,
              sync ? ", each followed by ArtSync" : "");
    }

    void multicastPutsEachUniverseOnItsGroup_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("ttl");
        QTest::newRow("multicast, the default ttl") << "e131://multicast?universe=255" << 1;
        QTest::newRow("a group address, ttl 3, sync")
            << "e131://239.255.0.1?universe=255&ttl=3&sync=1000" << 3;
    }
    void multicastPutsEachUniverseOnItsGroup() {
        QFETCH(QString, url);
        QFETCH(int, ttl);
        needCapture();
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) {
            QSKIP("unshare and ip are needed for a network namespace of the test's own");
        }
        // Only the namespace's loopback, with a route for the multicast groups.
        const QString wrapper = dir_.filePath(QStringLiteral("in-namespace.sh"));
        QFile script(wrapper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(R"(set -e
capture=$1; shift
ip link set lo up
ip route add 224.0.0.0/4 dev lo
log=$capture.log
tshark -i lo -w "$capture" -f udp >"$log" 2>&1 &
tshark=$!
for i in $(seq 150); do grep -q "Capturing on" "$log" && break; sleep 0.1; done
grep -q "Capturing on" "$log" || { cat "$log" >&2; exit 3; }
"$@"
sleep 0.3
# A background job of a script ignores SIGINT: TERM, which tshark also ends on cleanly.
kill -TERM $tshark
wait $tshark || true
)");
        script.close();
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {"-n", "true"});
        probe.waitForFinished(10000);
        if (probe.exitCode() != 0 && ::geteuid() != 0) {
            QSKIP("a network namespace of our own needs root here");
        }
        QFile::remove(dir_.filePath("mc.pcapng"));
        // 400 LEDs: three universes from 255 on, 255 to 257 (0x00FF to 0x0101).
        runProbe(20, 20, 500, {url}, wrapper);
        const QList<QStringList> rows =
            decode(dir_.filePath("mc.pcapng"), acnOptions,
                   {"ip.dst", "ip.ttl", "udp.length", "acn.dmx.universe", "acn.dmx.option_s"});
        QCOMPARE(problems(dir_.filePath("mc.pcapng"), acnOptions), QString());
        QMap<QString, int> perGroup;
        for (const QStringList& r : rows) {
            QCOMPARE(r.value(1).toInt(), ttl);
            if (r.value(2) == QLatin1String("57")) {
                QCOMPARE(r.value(0), QStringLiteral("239.255.3.232")); // sync universe 1000
                ++perGroup[r.value(0)];
                continue;
            }
            const int universe = r.value(3).toInt();
            QCOMPARE(r.value(0), glimmra::e131::multicastGroup(universe).toString());
            ++perGroup[r.value(0)];
        }
        QCOMPARE(QStringList(perGroup.keys()).mid(0, 3),
                 (QStringList{"239.255.0.255", "239.255.1.0", "239.255.1.1"}));
        qInfo() << "packets per group:" << perGroup;
    }
};

QTEST_GUILESS_MAIN(TestLedTshark)
#include "test_led_tshark.moc"
