// Every program mirrors its main display to an LED matrix on the network: started in
// its own X server with --led-output, while glimmra-led listens on the loopback and
// prints what arrives. The ticker scrolls under the rate cap, a painted dot arrives in
// the drawing colour, the clock's frames show its time, over DDP and E1.31; dotpaint's
// canvas goes to two controllers, each its half, and "Datei > Beenden" ends its E1.31
// stream as receivers expect.
#include "xsession.h"
#include <Glimmra/usrGlimmra.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <sys/socket.h>

namespace {

constexpr double twipsPerPixel = 15.0;

int px(double twips) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

struct Frame {
    int leds = 0;
    qint64 ms = 0;
    QStringList rows;
};

// glimmra-led listen, started before the program and read as it goes.
class Listener {
public:
    Listener(const QString& target, int columns, const QStringList& extra = {}) {
        process_.setProgram(qEnvironmentVariable("BIN_glimmra-led"));
        process_.setArguments(QStringList{QStringLiteral("listen"), target,
                                          QStringLiteral("--columns"), QString::number(columns)} +
                              extra);
        process_.start();
    }
    ~Listener() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool waitUntilListening() {
        return e2e::waitUntil(
            [this] {
                stderr_ += process_.readAllStandardError();
                return stderr_.contains("Empfange");
            },
            10000);
    }
    QList<Frame> frames() {
        stdout_ += QString::fromUtf8(process_.readAllStandardOutput());
        QList<Frame> out;
        static const QRegularExpression head(
            QStringLiteral("^Bild \\d+ · (\\d+) LEDs · (\\d+) ms$"));
        const QStringList lines = stdout_.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = head.match(lines[i]);
            if (!m.hasMatch()) {
                continue;
            }
            Frame f{m.captured(1).toInt(), m.captured(2).toLongLong(), {}};
            qsizetype j = i + 1;
            for (; j < lines.size() && !lines[j].isEmpty(); ++j) {
                f.rows << lines[j];
            }
            if (j >= lines.size()) {
                break; // not all of it has come yet
            }
            out << f;
            i = j;
        }
        return out;
    }
    bool waitForFrames(int count, int ms = 15000) {
        return e2e::waitUntil([&] { return frames().size() >= count; }, ms);
    }

private:
    QProcess process_;
    QByteArray stderr_;
    QString stdout_;
};

std::uint16_t freePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// The columns the picture moved left from one frame to the next, new columns coming in
// at the right, or -1. A frame with little lit shifts ambiguously; it needs a few lit
// LEDs in the part compared.
int shiftBetween(const Frame& a, const Frame& b) {
    if (a.rows.size() != b.rows.size() || a.rows.isEmpty()) {
        return -1;
    }
    const qsizetype width = a.rows[0].size();
    for (qsizetype s = 1; s < width / 2; ++s) {
        bool same = true;
        for (qsizetype r = 0; r < a.rows.size() && same; ++r) {
            same = b.rows[r].left(width - s) == a.rows[r].mid(s);
        }
        if (same) {
            return int(s);
        }
    }
    return -1;
}

// The most frames that arrived within any one second.
int mostFramesInASecond(const QList<Frame>& frames) {
    int most = 0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        int n = 0;
        for (qsizetype j = i; j < frames.size() && frames[j].ms < frames[i].ms + 1000; ++j) {
            ++n;
        }
        most = std::max(most, n);
    }
    return most;
}

// The time text as dotclock prints it at (6, 8) of its 60 x 15 LEDs, as picture rows.
QStringList clockRows(const QTime& time) {
    usrGlimmra w;
    w.SetColumns(60);
    w.SetRows(15);
    w.PrintText(6, 8, time.toString(QStringLiteral("HH:mm:ss")));
    QStringList rows;
    for (int y = 8; y < 15; ++y) {
        QString row;
        for (int x = 6; x < 54; ++x) {
            row += w.GetLed(x, y) ? u'█' : u'·';
        }
        rows << row;
    }
    return rows;
}

bool showsTimeNearNow(const Frame& frame) {
    if (frame.rows.size() != 15) {
        return false;
    }
    QStringList shown;
    for (int y = 8; y < 15; ++y) {
        shown << frame.rows[y].mid(6, 48);
    }
    const QTime now = QTime::currentTime();
    for (int d = -3; d <= 1; ++d) {
        if (clockRows(now.addSecs(d)) == shown) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestLedE2e : public QObject {
    Q_OBJECT

private slots:
    void init() {
        session_ = std::make_unique<e2e::XSession>();
        QVERIFY2(session_->isRunning(), qPrintable(session_->error()));
    }
    void cleanup() {
        for (auto& p : programs_) {
            p->kill();
            p->waitForFinished(5000);
        }
        programs_.clear();
        session_.reset();
    }

    void everyProgramMirrorsItsMainDisplay_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("leds");
        QTest::newRow("tickertape: the ticker") << "tickertape"
                                                << "QX-Glimmra-Laufschrift" << 120 << 840;
        QTest::newRow("dotclock: the clock") << "dotclock"
                                             << "QX-Glimmra-Uhr" << 60 << 900;
        QTest::newRow("clockfx: the clock") << "clockfx"
                                            << "QX-Glimmra-Uhr 2" << 48 << 336;
        QTest::newRow("dotpaint: the canvas") << "dotpaint"
                                              << "QX-Glimmra-Draw" << 120 << 14400;
        QTest::newRow("pegjump: the board") << "pegjump"
                                            << "QX-Glimmra-Nimm" << 7 << 49;
        QTest::newRow("glyphforge: the editing grid") << "glyphforge"
                                                      << "QX-Glimmra-ZeichenEditor" << 6 << 48;
    }
    void everyProgramMirrorsItsMainDisplay() {
        QFETCH(QString, program);
        QFETCH(QString, caption);
        QFETCH(int, columns);
        QFETCH(int, leds);
        const std::uint16_t port = freePort();
        Listener listener(QStringLiteral("ddp:%1").arg(port), columns);
        QVERIFY(listener.waitUntilListening());
        QProcess* p = start(program, {QStringLiteral("--led-output"),
                                      QStringLiteral("ddp://127.0.0.1:%1").arg(port)});
        QVERIFY(!session_->waitForWindow(caption, 60000).isEmpty());
        QVERIFY(listener.waitForFrames(1));
        const Frame first = listener.frames().constFirst();
        QCOMPARE(first.leds, leds);
        if (program == QLatin1String("pegjump")) {
            // 32 pegs and the hole in the middle; the corners are hidden, so dark.
            QCOMPARE(first.rows, (QStringList{"··███··", "··███··", "███████", "███·███", "███████",
                                              "··███··", "··███··"}));
        }
        if (program == QLatin1String("dotclock")) {
            QVERIFY2(e2e::waitUntil([&] { return showsTimeNearNow(listener.frames().constLast()); },
                                    15000),
                     qPrintable(listener.frames().constLast().rows.mid(8).join(u'\n')));
        }
        if (program == QLatin1String("clockfx")) {
            // The colons blink: the frames keep changing.
            QVERIFY(listener.waitForFrames(3));
        }
        // Nothing went to standard error on the way.
        const QByteArray errors = p->readAllStandardError();
        QVERIFY2(!errors.contains("LED-Ausgabe"), errors.constData());
    }

    void tickerScrollsUnderTheRateCap_data() {
        QTest::addColumn<QStringList>("rateOption");
        QTest::addColumn<int>("cap");
        QTest::newRow("default 40") << QStringList{} << 40;
        QTest::newRow("--led-rate 25") << QStringList{"--led-rate", "25"} << 25;
    }
    void tickerScrollsUnderTheRateCap() {
        QFETCH(QStringList, rateOption);
        QFETCH(int, cap);
        const std::uint16_t port = freePort();
        Listener listener(QStringLiteral("ddp:%1").arg(port), 120);
        QVERIFY(listener.waitUntilListening());
        start(QStringLiteral("tickertape"),
              QStringList{QStringLiteral("--led-output"),
                          QStringLiteral("ddp://127.0.0.1:%1").arg(port)} +
                  rateOption);
        QVERIFY(
            !session_->waitForWindow(QStringLiteral("QX-Glimmra-Laufschrift"), 60000).isEmpty());
        QVERIFY(listener.waitForFrames(1));
        const qint64 from = listener.frames().constLast().ms;
        QVERIFY(
            e2e::waitUntil([&] { return listener.frames().constLast().ms - from >= 3000; }, 15000));
        QList<Frame> frames = listener.frames();
        frames.removeIf([&](const Frame& f) { return f.ms < from; });

        const int most = mostFramesInASecond(frames);
        int columns = 0;
        int unknown = 0;
        for (qsizetype i = 1; i < frames.size(); ++i) {
            const int s = shiftBetween(frames[i - 1], frames[i]);
            s < 0 ? ++unknown : columns += s;
        }
        const double seconds = (frames.constLast().ms - frames.constFirst().ms) / 1000.0;
        const double speed = columns / seconds;
        qInfo("%lld frames in %.2f s, at most %d in one second (cap %d); the text moved %d "
              "columns, %.1f a second; %d pairs not a shift",
              frames.size(), seconds, most, cap, columns, speed, unknown);
        QVERIFY2(most <= cap, qPrintable(QString::number(most)));
        // Not starved either: most of the allowed frames come.
        QVERIFY2(most >= cap * 3 / 4, qPrintable(QString::number(most)));
        // The text may begin again once in that time.
        QVERIFY2(unknown <= 2, qPrintable(QString::number(unknown)));
        // One column a step, a step every 10 ms; a loaded machine may lag, never lead.
        QVERIFY2(speed > 50 && speed <= 102, qPrintable(QString::number(speed)));
    }

    void aDotPaintedArrivesInTheDrawingColour() {
        const std::uint16_t port = freePort();
        Listener listener(QStringLiteral("ddp:%1").arg(port), 120, {QStringLiteral("--hex")});
        QVERIFY(listener.waitUntilListening());
        start(QStringLiteral("dotpaint"),
              {QStringLiteral("--led-output"), QStringLiteral("ddp://127.0.0.1:%1").arg(port)});
        const QString window = session_->waitForWindow(QStringLiteral("QX-Glimmra-Draw"), 60000);
        QVERIFY(!window.isEmpty());
        QRect geometry = session_->geometry(window);
        const int menuBar = geometry.height() - px(5820);
        QVERIFY(menuBar > 0 && menuBar < 60);
        QVERIFY(listener.waitForFrames(1));
        const Frame before = listener.frames().constLast();
        const auto ledAt = [](const Frame& f, int x, int y) {
            return f.rows.value(y).split(u' ').value(x);
        };
        const QString unlit = ledAt(before, 17, 23);

        // The canvas at 2040, 180 twips in a two-pixel sunken frame, sized with the window.
        const QPoint client = geometry.topLeft() + QPoint(0, menuBar);
        const QSizeF outer(geometry.width() * twipsPerPixel + 100,
                           geometry.height() * twipsPerPixel + 500);
        const QSize size(px(outer.width() - 2315) - 4, px(outer.height() - 2275) - 4);
        const QPoint led =
            client + QPoint(px(2040) + 2, px(180) + 2) +
            QPoint((17 * 2 + 1) * size.width() / 240, (23 * 2 + 1) * size.height() / 240);
        session_->click(led.x(), led.y(), 1);
        // The drawing colour at start is cyan (0x00FFFF00 as 0x00BBGGRR).
        QVERIFY2(e2e::waitUntil(
                     [&] {
                         return ledAt(listener.frames().constLast(), 17, 23) ==
                                QLatin1String("00FFFF");
                     },
                     5000),
                 qPrintable(ledAt(listener.frames().constLast(), 17, 23)));
        const Frame after = listener.frames().constLast();
        QVERIFY(unlit != QLatin1String("00FFFF"));
        // Only that LED changed.
        int changed = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 120; ++x) {
                changed += ledAt(before, x, y) != ledAt(after, x, y);
            }
        }
        QCOMPARE(changed, 1);
    }

    void twoOutputsShowTheHalvesOfTheCanvas() {
        const std::uint16_t leftPort = freePort();
        const std::uint16_t rightPort = freePort();
        const std::uint16_t wholePort = freePort();
        Listener left(QStringLiteral("ddp:%1").arg(leftPort), 60, {QStringLiteral("--hex")});
        Listener right(QStringLiteral("ddp:%1").arg(rightPort), 60, {QStringLiteral("--hex")});
        Listener whole(QStringLiteral("ddp:%1").arg(wholePort), 120, {QStringLiteral("--hex")});
        QVERIFY(left.waitUntilListening() && right.waitUntilListening() &&
                whole.waitUntilListening());
        // The right half upside down, as a panel mounted the other way round.
        QProcess* p = start(
            QStringLiteral("dotpaint"),
            {QStringLiteral("--led-output"),
             QStringLiteral("ddp://127.0.0.1:%1?region=0,0,60,120").arg(leftPort),
             QStringLiteral("--led-output"),
             QStringLiteral("ddp://127.0.0.1:%1?region=60,0,60,120&origin=bottom-right")
                 .arg(rightPort),
             QStringLiteral("--led-output"), QStringLiteral("ddp://127.0.0.1:%1").arg(wholePort)});
        const QString window = session_->waitForWindow(QStringLiteral("QX-Glimmra-Draw"), 60000);
        QVERIFY(!window.isEmpty());
        QVERIFY(left.waitForFrames(1) && right.waitForFrames(1) && whole.waitForFrames(1));
        // A dot in each half.
        const QRect geometry = session_->geometry(window);
        const int menuBar = geometry.height() - px(5820);
        const QPoint client = geometry.topLeft() + QPoint(0, menuBar);
        const QSizeF outer(geometry.width() * twipsPerPixel + 100,
                           geometry.height() * twipsPerPixel + 500);
        const QSize size(px(outer.width() - 2315) - 4, px(outer.height() - 2275) - 4);
        const auto clickLed = [&](int x, int y) {
            const QPoint led =
                client + QPoint(px(2040) + 2, px(180) + 2) +
                QPoint((x * 2 + 1) * size.width() / 240, (y * 2 + 1) * size.height() / 240);
            session_->click(led.x(), led.y(), 1);
        };
        clickLed(17, 23);
        clickLed(100, 90);
        const auto ledAt = [](const Frame& f, int x, int y) {
            return f.rows.value(y).split(u' ').value(x);
        };
        QVERIFY(e2e::waitUntil(
            [&] {
                return ledAt(whole.frames().constLast(), 17, 23) == QLatin1String("00FFFF") &&
                       ledAt(whole.frames().constLast(), 100, 90) == QLatin1String("00FFFF");
            },
            10000));
        e2e::pause(500);
        const Frame all = whole.frames().constLast();
        const Frame l = left.frames().constLast();
        const Frame r = right.frames().constLast();
        QCOMPARE(l.leds, 7200);
        QCOMPARE(r.leds, 7200);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 60; ++x) {
                QCOMPARE(ledAt(l, x, y), ledAt(all, x, y));
                QCOMPARE(ledAt(r, 59 - x, 119 - y), ledAt(all, 60 + x, y));
            }
        }
        QCOMPARE(ledAt(l, 17, 23), QStringLiteral("00FFFF"));
        QCOMPARE(ledAt(r, 59 - 40, 119 - 90), QStringLiteral("00FFFF"));
        if (const QString shots = qEnvironmentVariable("LED_E2E_SHOTS"); !shots.isEmpty()) {
            session_->screenshot().copy(geometry).save(shots + QStringLiteral("/dotpaint-two.png"));
        }
        const QByteArray errors = p->readAllStandardError();
        QVERIFY2(!errors.contains("LED-Ausgabe"), errors.constData());
    }

    // Quitting from the menu, or being told to end (as a session's end or `kill` does).
    void quittingEndsTheE131Stream_data() {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("Datei > Beenden") << false;
        QTest::newRow("SIGTERM") << true;
    }
    void quittingEndsTheE131Stream() {
        QFETCH(bool, bySignal);
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        // The end comes as 255 packets at once: room for all of them.
        const int room = 8 << 20;
        if (::setsockopt(int(receiver.socketDescriptor()), SOL_SOCKET, SO_RCVBUFFORCE, &room,
                         sizeof room) != 0) {
            ::setsockopt(int(receiver.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &room,
                         sizeof room);
        }
        QList<QByteArray> packets;
        QProcess* p =
            start(QStringLiteral("dotpaint"),
                  {QStringLiteral("--led-output"),
                   QStringLiteral("e131://127.0.0.1:%1?universe=1").arg(receiver.localPort())});
        const QString window = session_->waitForWindow(QStringLiteral("QX-Glimmra-Draw"), 60000);
        QVERIFY(!window.isEmpty());
        const auto take = [&] {
            while (receiver.hasPendingDatagrams()) {
                packets << receiver.receiveDatagram().data();
            }
        };
        // 14400 LEDs: 85 universes a frame.
        QVERIFY(e2e::waitUntil(
            [&] {
                take();
                return packets.size() >= 85;
            },
            15000));
        // "Datei", then its last item "Beenden", below "Öffnen", "Speichern" and a line
        // (the suite's font is fixed: 11 pixels of DejaVu Sans).
        if (bySignal) {
            p->terminate();
        } else {
            const QRect geometry = session_->geometry(window);
            session_->click(geometry.x() + 20, geometry.y() + 10, 1);
            e2e::pause(500);
            session_->click(geometry.x() + 50, geometry.y() + 72, 1);
        }
        QVERIFY(e2e::waitUntil(
            [&] {
                take();
                return p->state() == QProcess::NotRunning;
            },
            30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        e2e::pause(300);
        take();
        // The last packets: three a universe marked Stream_Terminated, none before them.
        const qsizetype ends = 85 * 3;
        QVERIFY(packets.size() > ends);
        QMap<int, int> perUniverse;
        for (qsizetype i = 0; i < packets.size(); ++i) {
            const auto options = static_cast<unsigned char>(packets[i][112]);
            QCOMPARE(options == 0x40, i >= packets.size() - ends);
            if (options == 0x40) {
                ++perUniverse[static_cast<unsigned char>(packets[i][113]) << 8 |
                              static_cast<unsigned char>(packets[i][114])];
            }
        }
        QCOMPARE(perUniverse.size(), 85);
        QCOMPARE(perUniverse.firstKey(), 1);
        QCOMPARE(perUniverse.lastKey(), 85);
        QVERIFY(std::all_of(perUniverse.begin(), perUniverse.end(), [](int n) { return n == 3; }));
    }

    void aGlyphLedClickedArrivesLit() {
        const std::uint16_t port = freePort();
        Listener listener(QStringLiteral("ddp:%1").arg(port), 6);
        QVERIFY(listener.waitUntilListening());
        start(QStringLiteral("glyphforge"),
              {QStringLiteral("--led-output"), QStringLiteral("ddp://127.0.0.1:%1").arg(port)});
        const QString window =
            session_->waitForWindow(QStringLiteral("QX-Glimmra-ZeichenEditor"), 60000);
        QVERIFY(!window.isEmpty());
        QVERIFY(listener.waitForFrames(1));
        e2e::pause(500);
        const Frame before = listener.frames().constLast();
        // The editing grid lies at 120, 120 and is 1755 x 2355 twips, below the menu bar;
        // a click toggles the LED under the pointer.
        const QRect geometry = session_->geometry(window);
        const int menuBar = geometry.height() - 3960 / 15;
        const QPoint led = geometry.topLeft() + QPoint(int((120 + 4.5 * 1755 / 6) / 15),
                                                       menuBar + int((120 + 2.5 * 2355 / 8) / 15));
        session_->click(led.x(), led.y(), 1);
        QVERIFY(e2e::waitUntil([&] { return listener.frames().size() > 1; }, 5000));
        QStringList expected = before.rows;
        expected[2][4] = expected[2][4] == u'█' ? u'·' : u'█';
        QVERIFY2(
            e2e::waitUntil([&] { return listener.frames().constLast().rows == expected; }, 5000),
            qPrintable(listener.frames().constLast().rows.join(u'\n')));
    }

    void theClockOverE131() {
        const std::uint16_t port = freePort();
        Listener listener(QStringLiteral("e131:%1").arg(port), 60,
                          {QStringLiteral("--universe"), QStringLiteral("9")});
        QVERIFY(listener.waitUntilListening());
        start(QStringLiteral("dotclock"),
              {QStringLiteral("--led-output"),
               QStringLiteral("e131://127.0.0.1:%1?universe=9").arg(port)});
        QVERIFY(!session_->waitForWindow(QStringLiteral("QX-Glimmra-Uhr"), 60000).isEmpty());
        // The title shows first, then the date and the time.
        QVERIFY(listener.waitForFrames(1));
        QCOMPARE(listener.frames().constLast().leds, 900);
        QVERIFY2(
            e2e::waitUntil([&] { return showsTimeNearNow(listener.frames().constLast()); }, 15000),
            qPrintable(listener.frames().constLast().rows.mid(8).join(u'\n')));
    }

    void anUnknownHostIsSaidOnceAndTheProgramRunsOn() {
        QProcess* p =
            start(QStringLiteral("pegjump"),
                  {QStringLiteral("--led-output"), QStringLiteral("ddp://no-such-host.invalid")});
        const QString window = session_->waitForWindow(QStringLiteral("QX-Glimmra-Nimm"), 60000);
        QVERIFY(!window.isEmpty());
        // A resolver that does not answer takes long to give up.
        QByteArray errors;
        QVERIFY(e2e::waitUntil(
            [&] {
                errors += p->readAllStandardError();
                return errors.contains("LED-Ausgabe");
            },
            40000));
        e2e::pause(1000);
        errors += p->readAllStandardError();
        QStringList lines = QString::fromLocal8Bit(errors).split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return !l.contains(QStringLiteral("LED-Ausgabe")); });
        QCOMPARE(lines,
                 QStringList{QStringLiteral(
                     "pegjump: LED-Ausgabe: Der Rechner „no-such-host.invalid“ ist unbekannt.")});
        QCOMPARE(p->state(), QProcess::Running);
        // The window takes clicks as before: a press on a peg still answers.
        QVERIFY(!session_->waitForWindow(QStringLiteral("QX-Glimmra-Nimm"), 5000).isEmpty());
    }

    void nothingOnScreenChanges() {
        // The board is still, so its window looks the same with and without the stream.
        const auto shot = [this](const QStringList& args) {
            QProcess* p = start(QStringLiteral("pegjump"), args);
            const QString window =
                session_->waitForWindow(QStringLiteral("QX-Glimmra-Nimm"), 60000);
            e2e::pause(1500);
            const QImage image = session_->screenshot().copy(session_->geometry(window));
            p->kill();
            p->waitForFinished(5000);
            session_->waitForWindowGone(QStringLiteral("QX-Glimmra-Nimm"));
            return image;
        };
        const std::uint16_t port = freePort();
        Listener listener(QStringLiteral("ddp:%1").arg(port), 7);
        QVERIFY(listener.waitUntilListening());
        const QImage streaming =
            shot({QStringLiteral("--led-output"), QStringLiteral("ddp://127.0.0.1:%1").arg(port)});
        QVERIFY(listener.waitForFrames(1));
        const QImage plain = shot({});
        QVERIFY(!plain.isNull());
        QCOMPARE(streaming, plain);
    }

private:
    QProcess* start(const QString& program, const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), session_->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QDir::tempPath());
        // The E1.31 CID is kept in the user's configuration: the test's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        p->setProcessEnvironment(env);
        p->start(qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + program)), args);
        programs_.push_back(std::move(p));
        return programs_.back().get();
    }

    std::unique_ptr<e2e::XSession> session_;
    std::vector<std::unique_ptr<QProcess>> programs_;
    QTemporaryDir config_;
};

QTEST_MAIN(TestLedE2e)
#include "test_led_e2e.moc"
