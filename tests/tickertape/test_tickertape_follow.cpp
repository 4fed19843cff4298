// Following a text as it grows, one look at a time, on real files and pipes: lines
// appended, a line that waits for its end, a file truncated, replaced by a rename or
// removed and made anew, a named pipe whose writers come and go, standard input to its
// end, and sources that cannot be followed refused as a file read once refuses them.
#include "tickertape/follow_reader.h"
#include "tickertape/text_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using tickertape::FollowReader;
using tickertape::FollowStep;

namespace {

enum class Op {
    Append,   // bytes added at the end
    Truncate, // the file emptied in place, then the bytes written
    Replace,  // a new file with the bytes renamed over the path
    Remove,   // the path removed
    Quiet,    // the source has been quiet: an unended line counts
};

struct Step {
    Op op;
    QByteArray bytes;
    // The lines a look finds afterwards; none: no look yet.
    std::optional<QStringList> lines;
};
using Steps = QList<Step>;

bool writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

// Whether the reader's wait would return within `ms`: it has not found an end it keeps
// reporting, which would make the follower's thread spin.
bool wakesWithin(const FollowReader& reader, int ms) {
    pollfd p{reader.waitDescriptor(), POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestTickertapeFollow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFileIsFollowed_data();
    void aFileIsFollowed();
    void aLongLineIsCut();
    void aNamedPipeWaitsForItsNextWriter();
    void standardInputIsReadToItsEnd();
    void sourcesThatCannotBeFollowed_data();
    void sourcesThatCannotBeFollowed();
};

void TestTickertapeFollow::aFileIsFollowed_data() {
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<Steps>("steps");
    using L = QStringList;
    QTest::newRow("lines appended") << QByteArray("Eins\nZwei\n") << L{"Eins", "Zwei"}
                                    << Steps{{Op::Append, "Drei\r\nVier\r", L{"Drei", "Vier"}},
                                             {Op::Append, "", L{}},
                                             {Op::Append, "\nFünf\n", L{"Fünf"}}};
    QTest::newRow("a line waits for its end")
        << QByteArray("Eins\nZw") << L{"Eins"}
        << Steps{{Op::Append, "ei", L{}}, {Op::Append, "\nDrei\n", L{"Zwei", "Drei"}}};
    QTest::newRow("quiet, an unended line counts")
        << QByteArray("Eins") << L{}
        << Steps{{Op::Quiet, "", L{"Eins"}}, {Op::Append, "Zwei\n", L{"Zwei"}}};
    QTest::newRow("each line in its own code page")
        << QByteArray("Gr\xC3\xBC\xC3\x9F\n") << L{"Grüß"}
        << Steps{{Op::Append, "Gr\xFC\xDF \x80\n", L{"Grüß €"}}};
    QTest::newRow("truncated: read from the start")
        << QByteArray("Eins\nZwei\n") << L{"Eins", "Zwei"}
        << Steps{{Op::Truncate, "Neu\n", L{"Neu"}}, {Op::Append, "Mehr\n", L{"Mehr"}}};
    QTest::newRow("truncated: the unended line counts, a new mark is dropped")
        << QByteArray("Eins\nhalb") << L{"Eins"}
        << Steps{{Op::Truncate, "\xEF\xBB\xBFNeu\n", L{"halb", "Neu"}}};
    QTest::newRow("replaced: the old file's rest, then the new file")
        << QByteArray("Alt\n") << L{"Alt"}
        << Steps{{Op::Append, "Rest\n", std::nullopt},
                 {Op::Replace, "\xEF\xBB\xBFNeu\nNeu2\n", L{"Rest", "Neu", "Neu2"}},
                 {Op::Append, "Danach\n", L{"Danach"}}};
    QTest::newRow("replaced by a longer file")
        << QByteArray("A\n") << L{"A"}
        << Steps{{Op::Replace, "Eine viel längere Zeile\n", L{"Eine viel längere Zeile"}}};
    QTest::newRow("removed, then made anew")
        << QByteArray("A\n") << L{"A"} << Steps{{Op::Remove, "", L{}}, {Op::Append, "B\n", L{"B"}}};
}

void TestTickertapeFollow::aFileIsFollowed() {
    QFETCH(QByteArray, initial);
    QFETCH(QStringList, first);
    QFETCH(Steps, steps);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QVERIFY(writeFile(path, initial, QIODevice::WriteOnly));
    FollowReader reader(path);
    QVERIFY2(reader.open(), qPrintable(reader.error()));
    QVERIFY(!reader.isPipe());
    FollowStep step = reader.look();
    QVERIFY(step.error.isEmpty());
    QCOMPARE(step.lines, first);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        switch (s.op) {
        case Op::Append:
            QVERIFY(writeFile(path, s.bytes, QIODevice::Append));
            break;
        case Op::Truncate:
            QVERIFY(writeFile(path, s.bytes, QIODevice::ReadWrite | QIODevice::Truncate));
            break;
        case Op::Replace: {
            const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
            QVERIFY(writeFile(fresh, s.bytes, QIODevice::WriteOnly));
            QVERIFY(::rename(QFile::encodeName(fresh), QFile::encodeName(path)) == 0);
            break;
        }
        case Op::Remove:
            QVERIFY(QFile::remove(path));
            break;
        case Op::Quiet:
            break;
        }
        if (!s.lines) {
            continue;
        }
        QStringList lines;
        if (s.op == Op::Quiet) {
            lines = reader.endUnendedLine();
        } else {
            step = reader.look();
            QVERIFY2(step.error.isEmpty(), qPrintable(step.error));
            QVERIFY(!step.ended);
            lines = step.lines;
        }
        QVERIFY2(lines == *s.lines,
                 qPrintable(QStringLiteral("step %1: %2").arg(i).arg(lines.join(u'|'))));
    }
}

void TestTickertapeFollow::aLongLineIsCut() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QVERIFY(writeFile(path, "kurz\n", QIODevice::WriteOnly));
    FollowReader reader(path);
    QVERIFY(reader.open());
    QVERIFY(!reader.look().lineCut);
    QByteArray line(tickertape::maxTextLength + 10, 'x');
    line += "\nnoch eine\n";
    QVERIFY(writeFile(path, line, QIODevice::Append));
    FollowStep step;
    QStringList lines;
    // A look reads a few MiB at most: the line may take more than one.
    while (lines.size() < 2) {
        FollowStep more = reader.look();
        QVERIFY(more.gotBytes);
        lines += more.lines;
        step.lineCut = step.lineCut || more.lineCut;
    }
    QVERIFY(step.lineCut);
    QCOMPARE(lines.at(0).size(), tickertape::maxTextLength);
    QCOMPARE(lines.at(1), QStringLiteral("noch eine"));
    // Told once for the line that was cut.
    QVERIFY(writeFile(path, "danach\n", QIODevice::Append));
    QVERIFY(!reader.look().lineCut);
}

void TestTickertapeFollow::aNamedPipeWaitsForItsNextWriter() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(path), 0600) == 0);
    FollowReader reader(path);
    // Opened without waiting for a writer.
    QVERIFY2(reader.open(), qPrintable(reader.error()));
    QVERIFY(reader.isPipe());
    QVERIFY(!wakesWithin(reader, 100));
    QCOMPARE(reader.look().lines, QStringList());

    for (const char* text : {"Eins\nZwei", "Drei\n"}) {
        const int writer = ::open(QFile::encodeName(path), O_WRONLY | O_NONBLOCK);
        QVERIFY(writer >= 0);
        QVERIFY(::write(writer, text, std::strlen(text)) == qsizetype(std::strlen(text)));
        QVERIFY(wakesWithin(reader, 1000));
        ::close(writer);
        QStringList lines;
        for (int i = 0; i < 20 && wakesWithin(reader, 100); ++i) {
            const FollowStep step = reader.look();
            QVERIFY(step.error.isEmpty());
            QVERIFY(!step.ended);
            lines += step.lines;
        }
        // A writer's last line counts when it closes.
        QCOMPARE(lines, QString::fromLatin1(text).split(u'\n', Qt::SkipEmptyParts));
        // Waiting for the next writer, not woken again and again by the old one's end.
        QVERIFY(!wakesWithin(reader, 200));
    }
}

void TestTickertapeFollow::standardInputIsReadToItsEnd() {
    int fds[2];
    QVERIFY(::pipe(fds) == 0);
    const int savedInput = ::dup(STDIN_FILENO);
    QVERIFY(::dup2(fds[0], STDIN_FILENO) == STDIN_FILENO);
    ::close(fds[0]);
    QStringList lines;
    bool ended = false;
    {
        FollowReader reader(QString::fromLatin1(tickertape::standardInputName));
        QVERIFY(reader.open());
        QVERIFY(reader.isStandardInput());
        QVERIFY(!wakesWithin(reader, 100));
        QVERIFY(::write(fds[1], "Hallo\nWelt", 10) == 10);
        ::close(fds[1]);
        for (int i = 0; i < 10 && !ended; ++i) {
            QVERIFY(wakesWithin(reader, 1000));
            const FollowStep step = reader.look();
            lines += step.lines;
            ended = step.ended;
        }
    }
    // The reader leaves standard input open.
    QVERIFY(::fcntl(STDIN_FILENO, F_GETFD) >= 0);
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    QVERIFY(ended);
    QCOMPARE(lines, (QStringList{"Hallo", "Welt"}));
}

void TestTickertapeFollow::sourcesThatCannotBeFollowed_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("nicht-da.txt");
    QTest::newRow("folder") << QStringLiteral("ordner");
    QTest::newRow("device") << QStringLiteral("/dev/null");
}

void TestTickertapeFollow::sourcesThatCannotBeFollowed() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    const QString path = QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    FollowReader reader(path);
    QVERIFY(!reader.open());
    // The reason a file read once gives.
    const tickertape::TextFileResult once = tickertape::readTextFile(path);
    QVERIFY(!once.ok);
    QVERIFY(!reader.error().isEmpty());
    QCOMPARE(reader.error(), once.error);
}

QTEST_GUILESS_MAIN(TestTickertapeFollow)
#include "test_tickertape_follow.moc"
