// Reading a text file into lines: line ends, empty lines, code pages, the line and
// length limits, and read errors.
#include "tickertape/text_file.h"

#include <QBuffer>
#include <QtTest>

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
        QCOMPARE(result.error, QStringLiteral("Eingabe-/Ausgabefehler"));
    }
};

QTEST_MAIN(TestTickerTextFile)
#include "test_tickertape_textfile.moc"
