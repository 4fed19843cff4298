// The real ticker following a source under Xvfb, on a private session bus, what it
// shows read back from its display over the bus: a file that grows, is truncated and is
// replaced by a rename; a named pipe with one writer after another; standard input
// through a pipe that stays open, also at its end; and the program ending at once on
// Quit or SIGTERM while its reader waits on a pipe nobody writes to.
#include "bus_call.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString caption = QStringLiteral("QX-Glimmra-Laufschrift");
const QString service = QStringLiteral("org.example.glimmra.tickertape");

QString shownText() {
    return e2e::replyString(e2e::busProperty(service, QStringLiteral("/Display"),
                                             QStringLiteral("org.example.glimmra.Display"),
                                             QStringLiteral("Text"))
                                .text);
}

// A line runs through in a few seconds; the ones before it in the list come first.
bool shows(const QString& word) {
    return e2e::waitUntil([&word] { return shownText().contains(word); }, 30000);
}

bool writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

} // namespace

class TestTickertapeFollowE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void aFileThatGrowsIsTruncatedAndReplaced();
    void aNamedPipeWithOneWriterAfterAnother();
    void standardInputThroughAPipe();
    void endsAtOnceWhileWaitingOnAPipe_data();
    void endsAtOnceWhileWaitingOnAPipe();

private:
    // Starts the ticker with `args` and waits for its window and service.
    bool start(const QStringList& args);

    std::unique_ptr<e2e::XSession> x_;
    QTemporaryDir dir_;
    QProcess* ticker_ = nullptr;
};

void TestTickertapeFollowE2e::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QFAIL("no session bus: run under dbus-run-session");
    }
    QVERIFY(dir_.isValid());
}

void TestTickertapeFollowE2e::init() {
    x_ = std::make_unique<e2e::XSession>();
    QVERIFY2(x_->isRunning(), qPrintable(x_->error()));
}

void TestTickertapeFollowE2e::cleanup() {
    ticker_ = nullptr;
    x_.reset();
}

bool TestTickertapeFollowE2e::start(const QStringList& args) {
    ticker_ = x_->launch(qEnvironmentVariable("BIN_tickertape"), args, dir_.path());
    return e2e::waitUntil([] { return e2e::busNames().contains(service); }, 20000) &&
           !x_->waitForWindow(caption).isEmpty();
}

void TestTickertapeFollowE2e::aFileThatGrowsIsTruncatedAndReplaced() {
    const QString path = dir_.filePath(QStringLiteral("log.txt"));
    QVERIFY(writeFile(path, "ERSTE\n", QIODevice::WriteOnly));
    QVERIFY(start({QStringLiteral("--follow"), path}));
    QVERIFY(shows(QStringLiteral("ERSTE")));

    QVERIFY(writeFile(path, "ANGEHAENGT\n", QIODevice::Append));
    QVERIFY(shows(QStringLiteral("ANGEHAENGT")));

    // Shorter than what was read: read again from its start.
    QVERIFY(writeFile(path, "GEKUERZT\n", QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(shows(QStringLiteral("GEKUERZT")));

    // Rotated: the path names a new file now, which is read from its start.
    const QString fresh = dir_.filePath(QStringLiteral("fresh.txt"));
    QVERIFY(writeFile(fresh, "ERSETZT\n", QIODevice::WriteOnly));
    QVERIFY(::rename(QFile::encodeName(fresh), QFile::encodeName(path)) == 0);
    QVERIFY(shows(QStringLiteral("ERSETZT")));
    QVERIFY(writeFile(path, "DANACH\n", QIODevice::Append));
    QVERIFY(shows(QStringLiteral("DANACH")));
    QCOMPARE(ticker_->state(), QProcess::Running);
}

void TestTickertapeFollowE2e::aNamedPipeWithOneWriterAfterAnother() {
    const QString path = dir_.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(path), 0600) == 0);
    QVERIFY(start({QStringLiteral("--follow"), path}));
    for (const char* word : {"ROHR", "ZWEITER"}) {
        // Opening to write fails with ENXIO until the ticker has the pipe open to read.
        int writer = -1;
        QVERIFY(e2e::waitUntil(
            [&] {
                writer = ::open(QFile::encodeName(path), O_WRONLY | O_NONBLOCK);
                return writer >= 0;
            },
            10000));
        const QByteArray line = QByteArray(word) + '\n';
        QCOMPARE(::write(writer, line.constData(), line.size()), ssize_t(line.size()));
        ::close(writer);
        QVERIFY(shows(QString::fromLatin1(word)));
    }
    QCOMPARE(ticker_->state(), QProcess::Running);
}

void TestTickertapeFollowE2e::standardInputThroughAPipe() {
    QVERIFY(start({QStringLiteral("--follow"), QStringLiteral("-")}));
    ticker_->write("HALLO\n");
    QVERIFY(shows(QStringLiteral("HALLO")));
    ticker_->write("WEITER\n");
    QVERIFY(shows(QStringLiteral("WEITER")));
    // The last line has no line break: it counts at the end of the input.
    ticker_->write("SCHLUSS");
    ticker_->closeWriteChannel();
    QVERIFY(shows(QStringLiteral("SCHLUSS")));
    QCOMPARE(ticker_->state(), QProcess::Running);
}

void TestTickertapeFollowE2e::endsAtOnceWhileWaitingOnAPipe_data() {
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("Quit on the bus") << false;
    QTest::newRow("SIGTERM") << true;
}

void TestTickertapeFollowE2e::endsAtOnceWhileWaitingOnAPipe() {
    QFETCH(bool, bySignal);
    // Standard input stays open with nothing coming, as from `sleep 1000 |`.
    QVERIFY(start({QStringLiteral("--follow"), QStringLiteral("-")}));
    e2e::pause(500);
    QElapsedTimer timer;
    timer.start();
    if (bySignal) {
        ticker_->terminate();
    } else {
        QVERIFY(e2e::busCall(service, QStringLiteral("/"),
                             QStringLiteral("org.example.glimmra.Program.Quit"))
                    .ok);
    }
    QVERIFY(ticker_->waitForFinished(10000));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(ticker_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(ticker_->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTickertapeFollowE2e)
#include "test_tickertape_follow_e2e.moc"
