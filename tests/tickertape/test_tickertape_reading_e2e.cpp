// The real program under Xvfb reading files that hold it up: reads of a file stall
// after its first block (a preloaded read() that sleeps, as a hung share does). The
// ticker stands still behind the progress dialog; Abbrechen then Beenden, Beenden, or
// the close box end the process at once; cancelled stalled reads never freeze the
// window. A file of long lines costs far less memory than its text.
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sched.h>

#ifdef TICKERTAPE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

const QString caption = QStringLiteral("QX-Glimmra-Laufschrift");
// The progress dialog, the file dialog's siblings and message boxes carry this.
const QString boxCaption = QStringLiteral("tickertape");

bool lit(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 150 && qBlue(c) < 150;
}

// The widget's lit pixels, below the menu bar and left of any dialog over the window.
QImage tickerArea(e2e::XSession& x, const QRect& window) {
    return x.screenshot().copy(window.x(), window.y() + 25, 140, window.height() - 25);
}

int litPixels(const QImage& area) {
    int n = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            n += lit(area.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Whether the lit LEDs change within a few seconds: the ticker runs.
bool tickerMoves(e2e::XSession& x, const QRect& window) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        const QImage a = tickerArea(x, window);
        e2e::pause(100);
        const QImage b = tickerArea(x, window);
        if (a != b && (litPixels(a) > 0 || litPixels(b) > 0)) {
            return true;
        }
    }
    return false;
}

QString path(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name));
}

// Two processors this test may use, or one: Qt's shared pool is as large as that.
QString fewProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    QStringList cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                cpus << QString::number(cpu);
            }
        }
    }
    return cpus.join(u',');
}

} // namespace

class TestTickerReadingE2E : public QObject {
    Q_OBJECT

    std::unique_ptr<e2e::XSession> session;
    std::vector<std::unique_ptr<QProcess>> programs;
    QProcess* program = nullptr;
    QString window;
    QRect geometry;
    QTemporaryDir dir;

    // Starts the program in the session with `args`, under `wrapper` (a command and its
    // arguments), the stall preloaded for the file `stalled` unless that is empty, and
    // `asanOptions` added to the sanitizer's options.
    bool start(const QString& stalled, const QStringList& args, const QStringList& wrapper = {},
               const QString& asanOptions = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString asan = QStringLiteral("ASAN_OPTIONS");
        env.insert(asan, env.value(asan) + asanOptions);
        env.insert(QStringLiteral("DISPLAY"), session->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XAUTHORITY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (!stalled.isEmpty()) {
            env.insert(QStringLiteral("LD_PRELOAD"), qEnvironmentVariable("STALL_READ_SHIM"));
            env.insert(QStringLiteral("STALL_READ_FILE"), stalled);
            // The shim comes before the sanitizer's runtime, which it calls on to.
            env.insert(asan, env.value(asan) + QStringLiteral(":verify_asan_link_order=0"));
        }
        const QString bin = qEnvironmentVariable("BIN_tickertape");
        program = wrapper.isEmpty()
                      ? e2e::launchInto(programs, env, bin, args, dir.path())
                      : e2e::launchInto(programs, env, wrapper.first(),
                                        wrapper.mid(1) + QStringList{bin} + args, dir.path());
        window = session->waitForWindow(caption, 60000);
        geometry = window.isEmpty() ? QRect() : session->geometry(window);
        return !window.isEmpty();
    }

    // A file of 1 MiB with no line end: the reader asks for more than one block, and
    // every read after the first stalls.
    QString stallingFile() {
        const QString name = path(dir, "haengt.txt");
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(1 << 20, '=')) != (1 << 20)) {
            return {};
        }
        return name;
    }

    // "Laufschrift", "Beenden"; `chosen` restarts as it is chosen.
    void beenden(QElapsedTimer* chosen = nullptr) {
        session->click(geometry.x() + 30, geometry.y() + 9);
        session->key(QStringLiteral("Up")); // round to the last item
        if (chosen) {
            chosen->start();
        }
        session->key(QStringLiteral("Return"));
    }

    // Whether the program has ended or ends within `ms`, with the event loop running.
    bool ends(int ms) {
        return e2e::waitUntil([this] { return program->state() == QProcess::NotRunning; }, ms);
    }

    // A window manager's close box: WM_DELETE_WINDOW sent to the window.
    bool closeBox() {
#ifdef TICKERTAPE_HAVE_X11
        Display* display = XOpenDisplay(session->display().toLatin1().constData());
        if (!display) {
            return false;
        }
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window.toULong();
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
        XCloseDisplay(display);
        return sent != 0;
#else
        return false;
#endif
    }

    void clickAbbrechen(const QString& progress) {
        const QRect r = session->geometry(progress);
        session->click(r.right() - 52, r.bottom() - 22);
    }

    // "Datei öffnen..." through the real file dialog, `name` typed into it.
    bool openThroughTheDialog(const QString& name) {
        session->click(geometry.x() + 30, geometry.y() + 9);
        for (int i = 0; i < 5; ++i) {
            session->key(QStringLiteral("Down"));
        }
        session->key(QStringLiteral("Return"));
        QElapsedTimer t;
        t.start();
        QString dialog;
        while (dialog.isEmpty() && t.elapsed() < 30000) {
            const QByteArray out =
                session->run(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral(".")});
            for (const QByteArray& id : out.trimmed().split('\n')) {
                const QRect r = id.isEmpty() || id == window
                                    ? QRect()
                                    : session->geometry(QString::fromLatin1(id));
                if (r.width() >= 300 && r.height() >= 200) {
                    dialog = QString::fromLatin1(id);
                }
            }
            e2e::pause(100);
        }
        if (dialog.isEmpty()) {
            return false;
        }
        e2e::pause(500);
        session->focus(dialog);
        session->key(QStringLiteral("ctrl+a"));
        session->type(name);
        session->key(QStringLiteral("Return"));
        return true;
    }

private slots:
    void init() {
        session = std::make_unique<e2e::XSession>();
        QVERIFY2(session->isRunning(), qPrintable(session->error()));
        QVERIFY2(!qEnvironmentVariable("STALL_READ_SHIM").isEmpty(), "no stall shim");
    }
    void cleanup() {
        e2e::endSession(programs, nullptr);
        program = nullptr;
        session.reset();
    }

    // Behind the progress dialog of a stalled read the ticker is blank and still; then,
    // whichever way the window is closed, the process ends at once with status 0.
    void closingDuringAStalledReadEndsTheProgram_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Abbrechen, then Beenden") << "Abbrechen";
        QTest::newRow("Beenden during the read") << "Beenden";
        QTest::newRow("close box during the read") << "close box";
    }
    void closingDuringAStalledReadEndsTheProgram() {
        QFETCH(QString, how);
        const QString file = stallingFile();
        QVERIFY(!file.isEmpty());
        QVERIFY2(start(file, {file}), "no window");
        const QString progress = session->waitForWindow(boxCaption, 15000);
        QVERIFY2(!progress.isEmpty(), "no progress dialog");
        const QImage first = tickerArea(*session, geometry);
        e2e::pause(300);
        const QImage later = tickerArea(*session, geometry);
        QCOMPARE(litPixels(first), 0);
        QVERIFY2(first == later, "the ticker moved during the read");

        if (how == "Abbrechen") {
            clickAbbrechen(progress);
            QVERIFY2(session->waitForWindowGone(boxCaption, 5000), "the progress dialog stayed");
            QVERIFY2(tickerMoves(*session, geometry), "the ticker did not run on");
        }
        QElapsedTimer t;
        t.start();
        if (how == "close box") {
            QVERIFY2(closeBox(), "no close box to press here");
        } else {
            beenden(&t);
        }
        // It takes a tenth of a second; the margin is for a loaded machine.
        QVERIFY2(ends(10000), "the process did not end");
        qInfo("the process ended %lld ms after the window was closed", t.elapsed());
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
    }

    // On two processors Qt's shared pool has two threads; reads on it that stall would
    // hold them, and the window's painting, which needs them, would wait for good.
    void cancelledStalledReadsNeverFreezeTheWindow() {
        const QString file = stallingFile();
        QVERIFY(!file.isEmpty());
        const QString cpus = fewProcessors();
        QVERIFY(!cpus.isEmpty());
        QVERIFY2(start(file, {}, {QStringLiteral("taskset"), QStringLiteral("-c"), cpus}),
                 "no window");
        for (int load = 1; load <= 3; ++load) {
            QVERIFY2(openThroughTheDialog(file),
                     qPrintable(QStringLiteral("no file dialog %1").arg(load)));
            const QString progress = session->waitForWindow(boxCaption, 15000);
            QVERIFY2(!progress.isEmpty(),
                     qPrintable(QStringLiteral("no progress dialog %1").arg(load)));
            clickAbbrechen(progress);
            QVERIFY2(session->waitForWindowGone(boxCaption, 5000), "the progress dialog stayed");
            QVERIFY2(tickerMoves(*session, geometry),
                     qPrintable(QStringLiteral("frozen after %1 cancelled reads").arg(load)));
        }
        beenden();
        QVERIFY2(ends(10000), "the process did not end");
        QCOMPARE(program->exitCode(), 0);
    }

    // A file of 200 lines of a million characters, 400 MB as text: the program keeps
    // the first 32 Mi characters (64 MiB), says so, shows them, and its memory at its
    // peak stays within 256 MiB of what it took at rest.
    void aFileOfLongLinesCostsABoundedAmountOfMemory() {
        const QString file = path(dir, "lang.txt");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray line = QByteArray(1'000'000, 'x') + '\n';
            for (int i = 0; i < 200; ++i) {
                QCOMPARE(f.write(line), line.size());
            }
        }
        // Freed memory is given back at once, not held to catch late uses, so that
        // resident memory is the program's own with or without the sanitizer.
        QVERIFY2(start({}, {}, {}, QStringLiteral(":quarantine_size_mb=0")), "no window");
        const auto statusField = [&](const char* field) {
            QFile status(QStringLiteral("/proc/%1/status").arg(program->processId()));
            if (!status.open(QIODevice::ReadOnly)) {
                return qint64(-1);
            }
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith(field)) {
                    return line.mid(qstrlen(field)).trimmed().split(' ').constFirst().toLongLong() *
                           1024;
                }
            }
            return qint64(-1);
        };
        // At rest: after a short file, so the file dialog has cost what it costs.
        const QString shortFile = path(dir, "kurz.txt");
        {
            QFile f(shortFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Kurz\n");
        }
        QVERIFY(openThroughTheDialog(shortFile));
        QVERIFY(tickerMoves(*session, geometry));
        const qint64 atRest = statusField("VmRSS:");
        QVERIFY(atRest > 0);

        QVERIFY(openThroughTheDialog(file));
        // Once read, the message over the window says the file has more than is kept.
        // A program without it has read the file by the time the ticker runs again.
        QElapsedTimer t;
        t.start();
        QString box;
        bool running = false;
        while (box.isEmpty() && !running && t.elapsed() < 120000) {
            box = session->waitForWindow(boxCaption, 1000);
            // The progress dialog, if it shows, is low; the message is taller.
            if (!box.isEmpty() && session->geometry(box).height() < 100) {
                box.clear();
                e2e::pause(200);
            } else if (box.isEmpty()) {
                running = tickerMoves(*session, geometry);
            }
        }
        const qint64 peak = statusField("VmHWM:");
        qInfo("resident at rest %lld KiB, at the peak %lld KiB", atRest / 1024, peak / 1024);
        QVERIFY2(peak - atRest < 256 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 MiB more").arg((peak - atRest) >> 20)));
        QVERIFY2(!box.isEmpty(), "no message about the cut");
        session->focus(box);
        session->key(QStringLiteral("Return"));
        QVERIFY(session->waitForWindowGone(boxCaption, 10000));
        QVERIFY2(tickerMoves(*session, geometry), "the file's first line does not run");
    }
};

QTEST_MAIN(TestTickerReadingE2E)
#include "test_tickertape_reading_e2e.moc"
