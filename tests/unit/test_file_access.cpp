// Opening and saving decisions on real files of every kind: a FIFO with no writer,
// a socket, a device, a folder and symbolic links to each.
#include "platform/file_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestFileAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void errorTexts_data();
    void errorTexts();
    void everyReasonIsGermanSentence();
    void readAtMost();

private:
    QTemporaryDir dir_;
    int socket_ = -1;
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

public:
    ~TestFileAccess() override {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
};

void TestFileAccess::initTestCase() {
    QVERIFY(dir_.isValid());
    QFile plain(path("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("hello\n");
    plain.close();
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QVERIFY(QDir().mkdir(path("folder")));

    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(socket_ >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    QCOMPARE(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::pair<const char*, QString> links[] = {{"link-plain", path("plain.txt")},
                                                     {"link-fifo", path("fifo")},
                                                     {"link-device", QStringLiteral("/dev/null")},
                                                     {"link-dangling", path("nowhere")},
                                                     {"link-loop", path("link-loop")}};
    for (const auto& [name, target] : links) {
        QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                           QFile::encodeName(path(name)).constData()),
                 0);
    }
}

void TestFileAccess::kinds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<QString>("openReason");
    QTest::addColumn<QString>("saveProblem");

    const QString fifo =
        QStringLiteral("Das ist eine benannte Pipe (FIFO), keine gewöhnliche Datei.");
    const QString device = QStringLiteral("Das ist ein Gerät, keine gewöhnliche Datei.");
    const QString folder = QStringLiteral("Das ist ein Ordner, keine gewöhnliche Datei.");
    const QString missing = QStringLiteral("Die Datei wurde nicht gefunden.");
    const QString loop = QStringLiteral("Zu viele symbolische Verknüpfungen.");
    QTest::newRow("regular file") << "plain.txt" << true << false << ""
                                  << "";
    QTest::newRow("link to a regular file") << "link-plain" << true << false << ""
                                            << "";
    QTest::newRow("fifo without writer") << "fifo" << false << false << fifo << fifo;
    QTest::newRow("link to a fifo") << "link-fifo" << false << false << fifo << fifo;
    QTest::newRow("socket") << "socket" << false << false
                            << "Das ist ein Socket, keine gewöhnliche Datei."
                            << "Das ist ein Socket, keine gewöhnliche Datei.";
    QTest::newRow("link to a device") << "link-device" << false << false << device << device;
    QTest::newRow("folder") << "folder" << false << false << folder << folder;
    QTest::newRow("missing") << "nowhere" << false << true << missing << "";
    QTest::newRow("dangling link") << "link-dangling" << false << true << missing << "";
    QTest::newRow("link loop") << "link-loop" << false << false << loop << loop;
}

void TestFileAccess::kinds() {
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QFETCH(bool, notFound);
    QFETCH(QString, openReason);
    QFETCH(QString, saveProblem);

    QFile file;
    // A FIFO opened for reading in the ordinary way would block this test for good.
    const platform::OpenResult result = platform::openRegularFile(file, path(name.toUtf8()));
    QCOMPARE(result.ok, opens);
    QCOMPARE(result.notFound, notFound);
    QCOMPARE(result.reason, openReason);
    QCOMPARE(file.isOpen(), opens);
    if (opens) {
        QCOMPARE(file.readAll(), QByteArray("hello\n"));
    }
    QCOMPARE(platform::saveTargetProblem(path(name.toUtf8())), saveProblem);
}

void TestFileAccess::errorTexts_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("access") << EACCES << "Der Zugriff wurde verweigert.";
    QTest::newRow("not permitted") << EPERM << "Der Zugriff wurde verweigert.";
    QTest::newRow("missing") << ENOENT << "Die Datei wurde nicht gefunden.";
    QTest::newRow("full") << ENOSPC << "Auf dem Datenträger ist kein Platz mehr frei.";
    QTest::newRow("read-only") << EROFS << "Das Dateisystem ist schreibgeschützt.";
    QTest::newRow("i/o") << EIO
                         << "Beim Lesen oder Schreiben ist ein Ein-/Ausgabefehler aufgetreten.";
    QTest::newRow("no device") << ENXIO << "Das Gerät gibt es nicht.";
    // What reading /proc/self/clear_refs answers.
    QTest::newRow("invalid") << EINVAL << "Diese Datei lässt sich so nicht lesen oder schreiben.";
    QTest::newRow("other file system") << EXDEV << "Die Datei liegt auf einem anderen Dateisystem.";
    // A number the table lacks is named by its number, never in the system's words.
    QTest::newRow("not in the table")
        << EDOM << QStringLiteral("Das System meldet den Fehler Nummer %1.").arg(EDOM);
    QTest::newRow("no number at all") << 100000 << "Das System meldet den Fehler Nummer 100000.";
}

void TestFileAccess::errorTexts() {
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(platform::errorText(error), text);
    // With a kind of file error beside it, the number still decides.
    QCOMPARE(platform::errorText(error, QFileDevice::WriteError), text);
}

void TestFileAccess::everyReasonIsGermanSentence() {
    // Under LANG=C the system's texts are English: none may show.
    std::setlocale(LC_ALL, "C");
    for (int error = 1; error < 200; ++error) {
        const QString text = platform::errorText(error);
        QVERIFY2(text != QString::fromLocal8Bit(std::strerror(error)), qPrintable(text));
        QVERIFY2(text.endsWith(u'.'), qPrintable(text));
    }
    // Qt's kinds of file error, where no number is known.
    const std::pair<QFileDevice::FileError, const char*> kinds[] = {
        {QFileDevice::ReadError, "Beim Lesen ist ein Fehler aufgetreten."},
        {QFileDevice::WriteError, "Beim Schreiben ist ein Fehler aufgetreten."},
        {QFileDevice::OpenError, "Die Datei lässt sich nicht öffnen."},
        {QFileDevice::RenameError, "Die Datei lässt sich nicht umbenennen."},
        {QFileDevice::UnspecifiedError, "Ein unbekannter Fehler ist aufgetreten."}};
    for (const auto& [kind, text] : kinds) {
        QCOMPARE(platform::errorText(kind), QString::fromUtf8(text));
        QCOMPARE(platform::errorText(0, kind), QString::fromUtf8(text));
    }
}

void TestFileAccess::readAtMost() {
    const struct {
        const char* name;
        qint64 limit;
        QByteArray bytes;
    } rows[] = {
        {"plain.txt", 3, "hel"}, {"plain.txt", 100, "hello\n"}, {"link-plain", 6, "hello\n"}};
    for (const auto& row : rows) {
        QFile file;
        QVERIFY(platform::openRegularFile(file, path(row.name)).ok);
        QByteArray out = "stale";
        QCOMPARE(platform::readAtMost(file, row.limit, out), QString());
        QCOMPARE(out, row.bytes);
    }
    // A regular file whose read fails: this process's memory read at address 0.
    QFile memory;
    QVERIFY(platform::openRegularFile(memory, QStringLiteral("/proc/self/mem")).ok);
    QByteArray out;
    QCOMPARE(platform::readAtMost(memory, 16, out), platform::errorText(EIO));
    QVERIFY(out.isEmpty());
    // A file that refuses reads as such: the German sentence, not "Invalid argument".
    QFile refs;
    if (platform::openRegularFile(refs, QStringLiteral("/proc/self/clear_refs")).ok) {
        QCOMPARE(platform::readAtMost(refs, 16, out),
                 QStringLiteral("Diese Datei lässt sich so nicht lesen oder schreiben."));
    }
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "test_file_access.moc"
