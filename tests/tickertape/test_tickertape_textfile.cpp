// Reading a text file into lines: line ends, empty lines, code pages, the line and
// length limits on streams of 1 GiB, binary bytes, read errors, real files of every
// kind, and a read followed and stopped piece by piece.
#include "tickertape/text_file.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using tickertape::readTextLines;

namespace {

// Hands out its bytes and then fails, as a disk with a bad sector does.
class FailingDevice final : public QIODevice {
public:
    explicit FailingDevice(QByteArray before) : before_(std::move(before)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (before_.isEmpty()) {
            setErrorString(QStringLiteral("Eingabe-/Ausgabefehler"));
            return -1;
        }
        const qint64 n = std::min<qint64>(maxSize, before_.size());
        memcpy(data, before_.constData(), static_cast<size_t>(n));
        before_.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray before_;
};

constexpr qint64 oneGiB = qint64(1) << 30;

// Read without touching the heap, so that measuring does not itself grow the memory.
qint64 residentBytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    long long size = 0;
    long long resident = 0;
    if (n <= 0 || std::sscanf(text, "%lld %lld", &size, &resident) != 2) {
        return -1;
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// A sequential stream of `total` bytes made up on demand, so 1 GiB costs no memory.
// It counts the bytes taken and, at every read, how far the resident memory has grown.
class MadeUpStream final : public QIODevice {
public:
    // Short numbered lines, "Zeile 1\n", "Zeile 2\n" and so on, or "abab..." without any
    // line end.
    enum class Kind { ShortLines, NoLineEnd };
    MadeUpStream(Kind kind, qint64 total) : kind_(kind), total_(total) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        residentAtStart_ = residentBytes();
    }
    bool isSequential() const override { return true; }
    qint64 pulled() const { return pulled_; }
    qint64 peakGrowth() const { return peakGrowth_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        peakGrowth_ = std::max(peakGrowth_, residentBytes() - residentAtStart_);
        const qint64 n = std::min(maxSize, total_ - pulled_);
        for (qint64 i = 0; i < n;) {
            if (pendingAt_ == pendingSize_) {
                refill();
            }
            const qint64 take = std::min<qint64>(n - i, pendingSize_ - pendingAt_);
            std::memcpy(data + i, pending_ + pendingAt_, static_cast<size_t>(take));
            pendingAt_ += static_cast<int>(take);
            i += take;
        }
        pulled_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Fixed storage: nothing is allocated while the stream runs.
    void refill() {
        if (kind_ == Kind::ShortLines) {
            pendingSize_ = std::snprintf(pending_, sizeof pending_, "Zeile %lld\n", ++line_);
        } else {
            for (int i = 0; i < int(sizeof pending_); ++i) {
                pending_[i] = "ab"[i % 2];
            }
            pendingSize_ = int(sizeof pending_);
        }
        pendingAt_ = 0;
    }

    const Kind kind_;
    const qint64 total_;
    qint64 pulled_ = 0;
    qint64 residentAtStart_ = 0;
    qint64 peakGrowth_ = 0;
    long long line_ = 0;
    char pending_[4096] = {};
    int pendingSize_ = 0;
    int pendingAt_ = 0;
};

// The number of texts a file must give, by the plain rule: every run of bytes between
// line ends is one, empty runs are none, at most 1001.
int nonEmptyRuns(const QByteArray& bytes) {
    int runs = 0;
    bool inRun = false;
    for (const char c : bytes) {
        const bool end = c == '\r' || c == '\n';
        runs += !end && !inRun;
        inRun = !end;
    }
    return std::min(runs, tickertape::maxTextLines);
}

QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out) {
        c = static_cast<char>(random.bounded(256));
    }
    return out;
}

QByteArray numberedLines(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i) {
        out += "line " + QByteArray::number(i) + "\r\n";
    }
    return out;
}

} // namespace

class TestTickerTextFile : public QObject {
    Q_OBJECT
private slots:
    void linesAndLineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("CR alone") << QByteArray("A\rB\r") << QStringList{"A", "B"};
        QTest::newRow("LF alone") << QByteArray("A\nB\n") << QStringList{"A", "B"};
        QTest::newRow("mixed ends")
            << QByteArray("A\r\nB\rC\nD") << QStringList{"A", "B", "C", "D"};
        QTest::newRow("last line without an end") << QByteArray("A\nB") << QStringList{"A", "B"};
        QTest::newRow("empty lines skipped")
            << QByteArray("\r\nA\r\n\r\n\n\rB\r\n\r\n") << QStringList{"A", "B"};
        QTest::newRow("LF CR is two line ends") << QByteArray("A\n\rB") << QStringList{"A", "B"};
        QTest::newRow("a line of spaces is a text") << QByteArray("  \n") << QStringList{"  "};
        QTest::newRow("tabs and blanks kept") << QByteArray(" a\tb \n") << QStringList{" a\tb "};
        QTest::newRow("no non-empty line") << QByteArray("\r\n\n\r") << QStringList{};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void linesAndLineEnds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const auto result = readTextLines(bytes);
        QVERIFY(result.ok);
        QCOMPARE(result.lines, lines);
    }

    void codePages_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x82\xAC")
                               << QStringList{u8"Grüße €"};
        QTest::newRow("Windows-1252") << QByteArray("Gr\xFC\xDF"
                                                    "e \x80 \x84x\x93")
                                      << QStringList{u8"Grüße € „x“"};
        QTest::newRow("decided per line")
            << QByteArray("\xC3\xA4\n\xE4\n") << QStringList{u8"ä", u8"ä"};
        QTest::newRow("byte order mark dropped")
            << QByteArray("\xEF\xBB\xBFTag\n\xEF\xBB\xBFx") << QStringList{"Tag", u8"\uFEFFx"};
        QTest::newRow("a lone byte order mark is an empty line")
            << QByteArray("\xEF\xBB\xBF\nA") << QStringList{"A"};
        // Found by fuzzing: further down, the mark alone decoded to an empty text.
        QTest::newRow("a lone byte order mark further down too")
            << QByteArray("A\r\n\xEF\xBB\xBF\r\nB") << QStringList{"A", "B"};
    }
    void codePages() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(readTextLines(bytes).lines, lines);
    }

    void stopsAfterTheLineLimitWithoutReadingOn() {
        QByteArray bytes = numberedLines(2000);
        const qsizetype firstPart = numberedLines(1001).size();
        bytes += QByteArray(8 * 1024 * 1024, 'z'); // never needed
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const auto result = readTextLines(buffer);
        QVERIFY(result.ok);
        QCOMPARE(result.lines.size(), 1001);
        QCOMPARE(result.lines.first(), QStringLiteral("line 1"));
        QCOMPARE(result.lines.last(), QStringLiteral("line 1001"));
        QVERIFY2(buffer.pos() < firstPart + 256 * 1024, "read far past the last kept line");
    }

    void aGibibyteOfShortLinesIsReadOnlyAsFarAsTheKeptLines() {
        MadeUpStream stream(MadeUpStream::Kind::ShortLines, oneGiB);
        QByteArray firstLines;
        for (int i = 1; i <= tickertape::maxTextLines; ++i) {
            firstLines += "Zeile " + QByteArray::number(i) + "\n";
        }
        const auto result = readTextLines(stream);
        QVERIFY(result.ok);
        QCOMPARE(result.lines.size(), 1001);
        QCOMPARE(result.lines.first(), QStringLiteral("Zeile 1"));
        QCOMPARE(result.lines.last(), QStringLiteral("Zeile 1001"));
        // At most one read of the reader's buffer beyond the last kept line.
        QVERIFY2(stream.pulled() >= firstLines.size() &&
                     stream.pulled() <= firstLines.size() + 64 * 1024,
                 qPrintable(QString::number(stream.pulled())));
    }

    void aGibibyteWithoutALineEndIsCutWithoutBeingKept() {
        if (residentBytes() < 0) {
            QSKIP("no /proc/self/statm to read the resident memory from");
        }
        MadeUpStream stream(MadeUpStream::Kind::NoLineEnd, oneGiB);
        const auto result = readTextLines(stream);
        QVERIFY(result.ok);
        QCOMPARE(result.lines, QStringList{QStringLiteral("ab").repeated(500000)});
        // The whole stream went through, and what stayed is the cut line's few MiB,
        // far from the GiB the rest would take.
        QCOMPARE(stream.pulled(), oneGiB);
        QVERIFY2(stream.peakGrowth() < 64 * 1024 * 1024,
                 qPrintable(QString::number(stream.peakGrowth())));
    }

    // Whatever the bytes, each text is a non-empty piece between line ends.
    void binaryBytesGiveTexts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray all;
        for (int c = 0; c < 256; ++c) {
            all += static_cast<char>(c);
        }
        QTest::newRow("all 256 byte values") << all;
        QTest::newRow("NULs") << QByteArrayLiteral("\0\0\0\n\0\r\r\0\0");
        QTest::newRow("only NULs") << QByteArray(100000, '\0');
        QTest::newRow("lone CRs") << QByteArrayLiteral("\r\r\xFF\r\r\r\0\r\xC3\r\xA4\r");
        QTest::newRow("random, 64 KiB") << randomBytes(64 * 1024, 1);
        QTest::newRow("random, 2 MiB, past the line limit") << randomBytes(2 * 1024 * 1024, 2);
        QByteArray noEnd = randomBytes(3 * 1024 * 1024, 3);
        noEnd.replace('\r', 'r').replace('\n', 'n');
        QTest::newRow("random without a line end, past the length limit") << noEnd;
    }
    void binaryBytesGiveTexts() {
        QFETCH(QByteArray, bytes);
        const auto result = readTextLines(bytes);
        QVERIFY(result.ok);
        QCOMPARE(result.lines.size(), nonEmptyRuns(bytes));
        for (const QString& line : result.lines) {
            QVERIFY(!line.isEmpty());
            QVERIFY(line.size() <= tickertape::maxTextLength);
            QVERIFY(!line.contains(u'\r') && !line.contains(u'\n'));
        }
    }

    void longLinesAreCut_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ASCII") << QByteArray("abcdefghijklmno\nB") << 10
                               << QStringList{"abcdefghij", "B"};
        QTest::newRow("UTF-8 stays UTF-8 when the cut splits a character")
            << QByteArray("\xC3\xA4").repeated(20) + "\nB" << 3 << QStringList{u8"äää", "B"};
        QTest::newRow("three-byte characters")
            << QByteArray("\xE2\x82\xAC").repeated(20) + "\r\nB" << 4 << QStringList{u8"€€€€", "B"};
        QTest::newRow("Windows-1252")
            << QByteArray("\xE4").repeated(50) + "\rB" << 5 << QStringList{u8"äääää", "B"};
        QTest::newRow("pair not split") << QByteArray("ab\xF0\x9F\x98\x80"
                                                      "cd\n")
                                        << 3 << QStringList{"ab"};
        QTest::newRow("CR LF after the cut still one line end")
            << QByteArray(100, 'x') + "\r\n\r\nB" << 4 << QStringList{"xxxx", "B"};
    }
    void longLinesAreCut() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxLength);
        QFETCH(QStringList, lines);
        QCOMPARE(readTextLines(bytes, tickertape::maxTextLines, maxLength).lines, lines);
    }

    void aLineLongerThanTheMaximumAcrossManyReads() {
        // Longer than one read of the device, with the default limit.
        QByteArray bytes(tickertape::maxTextLength * 4, 'x');
        bytes += "\nnext";
        const auto result = readTextLines(bytes);
        QCOMPARE(result.lines.size(), 2);
        QCOMPARE(result.lines[0].size(), tickertape::maxTextLength);
        QCOMPARE(result.lines[1], QStringLiteral("next"));
    }

    void aReadErrorIsReported() {
        FailingDevice device("A\nB\n");
        const auto result = readTextLines(device);
        QVERIFY(!result.ok);
        // The device's own text may be in any language; the reason is the suite's own.
        QCOMPARE(result.error, QStringLiteral("Beim Lesen ist ein Fehler aufgetreten."));
    }

    // Nothing that is not a regular file is read, and nothing of it blocks: a FIFO
    // with no writer would block an open for good, and /dev/zero never ends.
    void filesOfEveryKind_data() {
        QTest::addColumn<QString>("name"); // under the test folder, or an absolute path
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");
        const QString fifo =
            QStringLiteral("Das ist eine benannte Pipe (FIFO), keine gewöhnliche Datei.");
        const QString device = QStringLiteral("Das ist ein Gerät, keine gewöhnliche Datei.");
        QTest::newRow("regular file") << "plain.txt" << QStringList{"A", "B"} << QString();
        QTest::newRow("link to a regular file")
            << "link-plain" << QStringList{"A", "B"} << QString();
        QTest::newRow("FIFO with no writer") << "fifo" << QStringList{} << fifo;
        // A writer holds it open and has written a line: still no regular file.
        QTest::newRow("FIFO with a writer") << "fed" << QStringList{} << fifo;
        QTest::newRow("link to a FIFO") << "link-fifo" << QStringList{} << fifo;
        QTest::newRow("/dev/zero") << "/dev/zero" << QStringList{} << device;
        QTest::newRow("link to /dev/zero") << "link-zero" << QStringList{} << device;
        QTest::newRow("folder") << "." << QStringList{}
                                << "Das ist ein Ordner, keine gewöhnliche Datei.";
        QTest::newRow("missing") << "gone.txt" << QStringList{}
                                 << "Die Datei wurde nicht gefunden.";
        // A regular file whose first read fails: this process's memory at address 0.
        QTest::newRow("read error") << "/proc/self/mem" << QStringList{}
                                    << "Beim Lesen oder Schreiben ist ein "
                                       "Ein-/Ausgabefehler aufgetreten.";
    }
    void filesOfEveryKind() {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const auto at = [&](const char* n) { return QFile::encodeName(dir.filePath(n)); };
        {
            QFile plain(dir.filePath(QStringLiteral("plain.txt")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("A\r\n\r\nB");
        }
        QCOMPARE(::mkfifo(at("fifo").constData(), 0600), 0);
        QCOMPARE(::symlink(at("plain.txt").constData(), at("link-plain").constData()), 0);
        QCOMPARE(::symlink(at("fifo").constData(), at("link-fifo").constData()), 0);
        QCOMPARE(::symlink("/dev/zero", at("link-zero").constData()), 0);
        QCOMPARE(::mkfifo(at("fed").constData(), 0600), 0);
        // Read and write, so that opening it here does not wait for a reader.
        const int writer = ::open(at("fed").constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        QCOMPARE(::write(writer, "A\n", 2), ssize_t(2));

        const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
        const tickertape::TextFileResult result = tickertape::readTextFile(path);
        ::close(writer);
        QCOMPARE(result.ok, error.isEmpty());
        QCOMPARE(result.error, error);
        QCOMPARE(result.lines, lines);
        QVERIFY(!result.stopped);
    }

    // The callback hears of every piece, with the file's size, and can stop the read
    // after any of them.
    void progressFollowsAndStopsTheRead_data() {
        QTest::addColumn<int>("stopAfter"); // pieces; 0 reads to the end
        QTest::newRow("to the end") << 0;
        QTest::newRow("stopped after the first piece") << 1;
        QTest::newRow("stopped after the third piece") << 3;
    }
    void progressFollowsAndStopsTheRead() {
        QFETCH(int, stopAfter);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        // 900 lines of 600 bytes, about 530 KiB: several pieces, all of them kept.
        QByteArray bytes;
        for (int i = 0; i < 900; ++i) {
            bytes += QByteArray::number(i).leftJustified(598, '.') + "\r\n";
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QList<qint64> seen;
        QSet<qint64> sizes;
        const auto result = tickertape::readTextFile(path, [&](qint64 done, qint64 size) {
            sizes << size;
            seen << done;
            return stopAfter == 0 || seen.size() < stopAfter;
        });
        QCOMPARE(sizes, QSet<qint64>{bytes.size()});
        QVERIFY(result.ok);
        QCOMPARE(result.stopped, stopAfter != 0);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        if (stopAfter == 0) {
            QVERIFY(seen.size() > 3);
            QCOMPARE(seen.constLast(), bytes.size());
            QCOMPARE(result.lines.size(), 900);
        } else {
            QCOMPARE(seen.size(), stopAfter);
            // Only the lines of the pieces read; the last may be cut where the read ended.
            const QStringList all = readTextLines(bytes.left(seen.constLast())).lines;
            QCOMPARE(result.lines, all);
            QVERIFY(result.lines.size() < 900);
        }
    }
};

QTEST_MAIN(TestTickerTextFile)
#include "test_tickertape_textfile.moc"
