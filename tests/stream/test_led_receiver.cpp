// glimmra-led listen as a process: it takes packets from this machine only unless told
// otherwise, a flood of packets for far-off LEDs costs a line each and bounded memory,
// a preview is not shown, and a stream that ends (a program quitting) is said in one
// line; Art-Net arrives as DDP and E1.31 do.
#include <Glimmra/LedPackets.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

std::uint16_t freePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// glimmra-led listen with its output gathered.
class Listener {
public:
    explicit Listener(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("COLUMNS")); // no terminal: no width limit
        process_.setProcessEnvironment(env);
        process_.start(qEnvironmentVariable("BIN_glimmra-led"), QStringList{"listen"} + args);
    }
    ~Listener() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool waitUntilListening() {
        QByteArray said;
        return QTest::qWaitFor(
            [&] {
                said += process_.readAllStandardError();
                return said.contains("Empfange");
            },
            10000);
    }
    QByteArray output() {
        out_ += process_.readAllStandardOutput();
        return out_;
    }
    qint64 pid() const { return process_.processId(); }
    // The most memory the process has held, in KiB.
    qint64 peakKib() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
        status.open(QIODevice::ReadOnly);
        static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
        return hwm.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
    }

private:
    QProcess process_;
    QByteArray out_;
};

// The local address a UDP port of this machine is bound to, as /proc/net/udp{,6} has it.
QString boundAddress(std::uint16_t port) {
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 2 &&
                fields[1].endsWith(QByteArray(":") +
                                   QByteArray::number(port, 16).toUpper().rightJustified(4, '0'))) {
                return QString::fromLatin1(fields[1].left(fields[1].indexOf(':')));
            }
        }
    }
    return {};
}

void sendAll(std::uint16_t port, const QList<QByteArray>& packets) {
    QUdpSocket socket;
    for (const QByteArray& p : packets) {
        socket.writeDatagram(p, QHostAddress::LocalHost, port);
        QTest::qWait(5);
    }
}

} // namespace

class TestLedReceiver : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

private slots:
    void initTestCase() { QVERIFY(config_.isValid()); }

    void bindsThisMachineOnlyUnlessTold_data() {
        QTest::addColumn<QStringList>("bind");
        QTest::addColumn<QString>("address");
        QTest::newRow("by default the loopback") << QStringList{} << "0100007F";
        QTest::newRow("--bind 0.0.0.0") << QStringList{"--bind", "0.0.0.0"} << "00000000";
    }
    void bindsThisMachineOnlyUnlessTold() {
        QFETCH(QStringList, bind);
        QFETCH(QString, address);
        const std::uint16_t port = freePort();
        Listener listener(QStringList{QStringLiteral("ddp:%1").arg(port), "-c", "8"} + bind);
        QVERIFY(listener.waitUntilListening());
        QCOMPARE(boundAddress(port), address);
    }

    void aFloodIsBoundedInOutputAndMemory_data() {
        QTest::addColumn<QString>("protocol");
        QTest::newRow("DDP, offsets near 16 MiB") << "ddp";
        QTest::newRow("E1.31, a far universe") << "e131";
    }
    void aFloodIsBoundedInOutputAndMemory() {
        QFETCH(QString, protocol);
        const std::uint16_t port = freePort();
        Listener listener({QStringLiteral("%1:%2").arg(protocol).arg(port), "-c", "120"});
        QVERIFY(listener.waitUntilListening());
        const qint64 before = listener.peakKib();
        QList<QByteArray> flood;
        if (protocol == QLatin1String("ddp")) {
            // 13 bytes each: a header with push and an offset just short of 16 MiB.
            for (int i = 0; i < 5; ++i) {
                flood << QByteArray::fromHex("4101"
                                             "0B01"
                                             "00FFFFF0"
                                             "0003"
                                             "FFFFFF");
            }
        } else {
            const glimmra::e131::Source source{QUuid::createUuid()};
            for (std::uint8_t s = 1; s <= 6; ++s) {
                flood << glimmra::e131::packets(QByteArray(3, '\xff'), 32000, s, source);
            }
        }
        sendAll(port, flood);
        QVERIFY(QTest::qWaitFor(
            [&] { return listener.output().count("nicht gezeigt") >= flood.size() - 1; }, 10000));
        QTest::qWait(300);
        const QByteArray out = listener.output();
        // One line a frame, however many LEDs it claims.
        QVERIFY2(out.size() < 200 * flood.size(), out.left(2000).constData());
        QVERIFY2(out.contains("LEDs (--max-leds)"), out.constData());
        QVERIFY(!out.contains("█") && !out.contains("·\n"));
        const qint64 grown = listener.peakKib() - before;
        qInfo("%lld packets, %lld bytes of output, memory grown by %lld KiB", flood.size(),
              out.size(), grown);
        // Two 16 MiB frames at most at a time (the one gathered and the one shown), and the
        // sanitizer's quarantine in this build; a picture of each would be 56 MB and more.
        QVERIFY2(grown < 200 * 1024, qPrintable(QString::number(grown)));
    }

    void previewsAreSkipped() {
        const std::uint16_t port = freePort();
        Listener listener({QStringLiteral("e131:%1").arg(port), "-c", "2"});
        QVERIFY(listener.waitUntilListening());
        const glimmra::e131::Source source{QUuid::createUuid()};
        sendAll(port, glimmra::e131::packets(QByteArray::fromHex("FFFFFF000000"), 1, 1, source,
                                             glimmra::e131::optionPreview, 0));
        sendAll(port, glimmra::e131::packets(QByteArray::fromHex("000000FFFFFF"), 1, 2, source));
        QVERIFY(QTest::qWaitFor([&] { return listener.output().contains("Bild 1"); }, 5000));
        QTest::qWait(300);
        QCOMPARE(listener.output().split('\n').mid(1, 2), (QList<QByteArray>{"·█", ""}));
        QVERIFY(!listener.output().contains("Bild 2"));
    }

    void aProgramQuittingIsSeen_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("endLine");
        QTest::newRow("E1.31: the stream's end") << "e131"
                                                 << "e131://127.0.0.1:%1?universe=1" << true;
        QTest::newRow("Art-Net: frames, no end") << "artnet"
                                                 << "artnet://127.0.0.1:%1?universe=0" << false;
    }
    void aProgramQuittingIsSeen() {
        QFETCH(QString, protocol);
        QFETCH(QString, url);
        QFETCH(bool, endLine);
        const std::uint16_t port = freePort();
        Listener listener({QStringLiteral("%1:%2").arg(protocol).arg(port), "-c", "20"});
        QVERIFY(listener.waitUntilListening());
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        probe.setProcessEnvironment(env);
        probe.start(qEnvironmentVariable("LED_SEND_PROBE"),
                    {"20", "10", "600", "--led-output", url.arg(port)});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QTest::qWait(500);
        const QString out = QString::fromUtf8(listener.output());
        // Frames of 200 LEDs, as 20 columns of 10 rows; Art-Net sends its two universes
        // whole, 340 LEDs.
        QVERIFY2(out.count(QStringLiteral(" · %1 LEDs · ").arg(endLine ? 200 : 340)) >= 3,
                 qPrintable(out));
        static const QRegularExpression picture(QStringLiteral("ms\\n([█·]{20}\\n){10,17}\\n"));
        QVERIFY2(picture.match(out).hasMatch(), qPrintable(out));
        QCOMPARE(out.count(QStringLiteral("Datenstrom beendet")), endLine ? 1 : 0);
        if (endLine) {
            // Said last, after the last frame.
            QVERIFY(out.trimmed().split(u'\n').constLast().startsWith(
                QStringLiteral("Datenstrom beendet")));
        }
    }
};

QTEST_GUILESS_MAIN(TestLedReceiver)
#include "test_led_receiver.moc"
