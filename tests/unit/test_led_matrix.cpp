// The LED grid on its own, without a widget: what it tells the picture that follows it.
// A change it keeps quiet about would stay off the screen.
#include "led_matrix.h"

#include <QtTest>
#include <functional>

namespace {

using glimmra::LedMatrix;

// Records what a picture of the grid would be told.
class Recorder final : public LedMatrix::Observer {
public:
    QList<QPoint> changed;
    int all = 0;
    void ledChanged(int x, int y) override { changed.append(QPoint(x, y)); }
    void allChanged() override { ++all; }
};

QString pattern(const LedMatrix& m) {
    QString out;
    for (int y = 0; y < m.rows(); ++y) {
        for (int x = 0; x < m.columns(); ++x) {
            out += m.at(x, y).lit ? u'#' : u'.';
        }
        out += u'\n';
    }
    return out;
}

} // namespace

using Step = std::function<void(LedMatrix&)>;
Q_DECLARE_METATYPE(Step)

class TestLedMatrix : public QObject {
    Q_OBJECT

private slots:
    void toldOfEveryChange_data();
    void toldOfEveryChange();
    void textTellsTheLedsItChanged();
    void textLinesReadWhatStaysPrinted_data();
    void textLinesReadWhatStaysPrinted();
    void textLinesChangeOnlyWhenTheTextDoes();
    void aTextOneColumnLeftTellsItsChangesAtOnce();
};

void TestLedMatrix::toldOfEveryChange_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<QList<QPoint>>("changed");
    QTest::addColumn<int>("all");
    QTest::newRow("light") << Step([](LedMatrix& m) { m.setLit(2, 3, true); })
                           << QList<QPoint>{{2, 3}} << 0;
    QTest::newRow("light again: nothing") << Step([](LedMatrix& m) {
        m.setLit(2, 3, true);
        m.setLit(2, 3, true);
    }) << QList<QPoint>{{2, 3}} << 0;
    QTest::newRow("own colour, then the same again") << Step([](LedMatrix& m) {
        m.setOwnBack(1, 1, 0xFF);
        m.setOwnBack(1, 1, 0xFF);
        m.setOwnBorder(1, 1, 0xFF);
    }) << QList<QPoint>{{1, 1}, {1, 1}} << 0;
    QTest::newRow("a first own colour, even 0")
        << Step([](LedMatrix& m) { m.setOwnBack(0, 0, 0); }) << QList<QPoint>{{0, 0}} << 0;
    QTest::newRow("hide") << Step([](LedMatrix& m) { m.setVisible(5, 7, false); })
                          << QList<QPoint>{{5, 7}} << 0;
    QTest::newRow("off the grid: nothing") << Step([](LedMatrix& m) {
        m.setLit(-1, 0, true);
        m.setOwnBack(6, 0, 1);
        m.setVisible(0, 8, false);
        m.printChar(6, 0, 'A');
    }) << QList<QPoint>{} << 0;
    QTest::newRow("all lit") << Step([](LedMatrix& m) { m.setAllLit(true); }) << QList<QPoint>{}
                             << 1;
    QTest::newRow("clear") << Step([](LedMatrix& m) { m.clear(); }) << QList<QPoint>{} << 1;
    QTest::newRow("rotate") << Step([](LedMatrix& m) { m.shift(1, 0, true); }) << QList<QPoint>{}
                            << 1;
    QTest::newRow("new size") << Step([](LedMatrix& m) { m.resize(10, 4); }) << QList<QPoint>{}
                              << 1;
    QTest::newRow("same size: nothing")
        << Step([](LedMatrix& m) { m.resize(6, 8); }) << QList<QPoint>{} << 0;
}

void TestLedMatrix::toldOfEveryChange() {
    QFETCH(Step, step);
    QFETCH(QList<QPoint>, changed);
    QFETCH(int, all);
    LedMatrix m;
    Recorder recorder;
    m.setObserver(&recorder);
    step(m);
    QCOMPARE(recorder.changed, changed);
    QCOMPARE(recorder.all, all);
}

void TestLedMatrix::textTellsTheLedsItChanged() {
    LedMatrix m;
    m.resize(12, 8);
    m.printText(0, 0, QStringLiteral("A"));
    const QString before = pattern(m);
    Recorder recorder;
    m.setObserver(&recorder);
    m.printText(0, 0, QStringLiteral("AB"));
    // The A stays as it is; of the B's cell, exactly the LEDs that went on.
    QStringList lines = before.split(u'\n');
    const QStringList after = pattern(m).split(u'\n');
    QList<QPoint> expected;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (lines[y][x] != after[y][x]) {
                expected.append(QPoint(x, y));
            }
        }
    }
    QVERIFY(!expected.isEmpty());
    std::sort(recorder.changed.begin(), recorder.changed.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    QCOMPARE(recorder.changed, expected);
    QCOMPARE(recorder.all, 0);
}

void TestLedMatrix::textLinesReadWhatStaysPrinted_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<QStringList>("lines");
    // A grid of 30 x 16: five cells a line, two lines.
    QTest::newRow("one text") << Step([](LedMatrix& m) { m.printText(0, 0, "Hallo"); })
                              << QStringList{"Hallo"};
    QTest::newRow("two lines, bottom printed first") << Step([](LedMatrix& m) {
        m.printText(0, 8, "unten");
        m.printText(0, 0, "oben");
    }) << QStringList{"oben", "unten"};
    QTest::newRow("past the last column goes on in the next line")
        << Step([](LedMatrix& m) { m.printText(0, 0, "abcdefg"); }) << QStringList{"abcde", "fg"};
    QTest::newRow("characters apart read with a blank between") << Step([](LedMatrix& m) {
        m.printChar(24, 0, 'b');
        m.printChar(0, 0, 'a');
    }) << QStringList{"a b"};
    QTest::newRow("overprinting replaces the covered cells") << Step([](LedMatrix& m) {
        m.printText(0, 0, "Hallo");
        m.printText(3, 0, "x");
    }) << QStringList{"xllo"};
    QTest::newRow("a text scrolled one column reads whole") << Step([](LedMatrix& m) {
        m.printText(3, 0, "Hallo");
        m.printText(2, 0, "Hallo");
    }) << QStringList{"Hallo"};
    QTest::newRow("an LED changed drops its character, a gap is left") << Step([](LedMatrix& m) {
        m.printText(0, 0, "Hallo");
        m.setLit(13, 3, !m.at(13, 3).lit);
    }) << QStringList{"Ha lo"};
    QTest::newRow("an LED set as it is keeps it") << Step([](LedMatrix& m) {
        m.printText(0, 0, "Hallo");
        m.setLit(13, 3, m.at(13, 3).lit);
    }) << QStringList{"Hallo"};
    QTest::newRow("an own colour drops it") << Step([](LedMatrix& m) {
        m.printText(0, 0, "ab");
        m.setOwnBack(7, 7, 0xFF);
    }) << QStringList{"a"};
    QTest::newRow("clear") << Step([](LedMatrix& m) {
        m.printText(0, 0, "ab");
        m.clear();
    }) << QStringList{};
    QTest::newRow("all LEDs set") << Step([](LedMatrix& m) {
        m.printText(0, 0, "ab");
        m.setAllLit(false);
    }) << QStringList{};
    QTest::newRow("a cell half off the left edge still counts")
        << Step([](LedMatrix& m) { m.printText(-3, 0, "Tick"); }) << QStringList{"Tick"};
    QTest::newRow("cells wholly off the grid do not")
        << Step([](LedMatrix& m) { m.printText(-12, 0, "xyab"); }) << QStringList{"ab"};
    QTest::newRow("moved with the picture while whole") << Step([](LedMatrix& m) {
        m.printText(0, 0, "abcd");
        m.shift(1, 0, false);
    }) << QStringList{"abcd"};
    QTest::newRow("moved off the edge: dropped") << Step([](LedMatrix& m) {
        m.printText(0, 0, "abcde");
        m.shift(1, 0, false);
    }) << QStringList{"abcd"};
    QTest::newRow("double width cells") << Step([](LedMatrix& m) {
        m.setDoubleWidth(true);
        m.printText(0, 0, "ab");
        m.setDoubleWidth(false);
        m.printText(24, 0, "c");
    }) << QStringList{"abc"};
    QTest::newRow("umlauts and the euro sign")
        << Step([](LedMatrix& m) { m.printText(0, 0, "Grün€"); }) << QStringList{"Grün€"};
    QTest::newRow("blank cells alone make no line")
        << Step([](LedMatrix& m) { m.printText(0, 8, "   "); }) << QStringList{};
    QTest::newRow("rows cut away drop the characters left without LEDs") << Step([](LedMatrix& m) {
        m.printText(0, 0, "ab");
        m.printText(0, 8, "cd");
        m.resize(30, 8);
    }) << QStringList{"ab"};
}

void TestLedMatrix::textLinesReadWhatStaysPrinted() {
    QFETCH(Step, step);
    QFETCH(QStringList, lines);
    LedMatrix m;
    m.resize(30, 16);
    step(m);
    QCOMPARE(m.textLines().lines(), lines);
}

void TestLedMatrix::textLinesChangeOnlyWhenTheTextDoes() {
    // A clock prints the same date every second; a reader must not hear of it again.
    LedMatrix m;
    m.resize(60, 16);
    m.printText(0, 0, "26.12.26");
    const auto printed = m.textLines().revision();
    m.printText(0, 0, "26.12.26");
    m.setLit(59, 15, true);
    QCOMPARE(m.textLines().revision(), printed);
    m.printText(0, 0, "27.12.26");
    QVERIFY(m.textLines().revision() != printed);
}

void TestLedMatrix::aTextOneColumnLeftTellsItsChangesAtOnce() {
    // A ticker's step: the picture is told every LED that changed, in one call, and of
    // no other; a grid wider than one word of bits carries them across the word.
    class Bits final : public LedMatrix::Observer {
    public:
        QList<QPoint> changed;
        int calls = 0;
        void ledChanged(int x, int y) override { changed.append(QPoint(x, y)); }
        void bitsChanged(int y0, int y1, const std::uint64_t* bits, int words) override {
            ++calls;
            Observer::bitsChanged(y0, y1, bits, words);
        }
        void allChanged() override {}
    };
    LedMatrix m;
    m.resize(130, 7);
    const QString text = QStringLiteral("QX-Glimmra-Laufschrift");
    m.printText(70, 0, text);
    const QString before = pattern(m);
    Bits recorder;
    m.setObserver(&recorder);
    m.printText(69, 0, text);
    const QStringList was = before.split(u'\n');
    const QStringList now = pattern(m).split(u'\n');
    QList<QPoint> expected;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 130; ++x) {
            if (was[y][x] != now[y][x]) {
                expected.append(QPoint(x, y));
            }
        }
    }
    QCOMPARE(recorder.calls, 1);
    QVERIFY(expected.size() > 20);
    QCOMPARE(recorder.changed, expected);
    LedMatrix whole;
    whole.resize(130, 7);
    whole.printText(69, 0, text);
    // Both printed over the same blank grid; the eleventh cell is in by one column.
    QCOMPARE(pattern(m), pattern(whole));
    QCOMPARE(m.textLines().lines(), QStringList{text.left(11)});
}

QTEST_APPLESS_MAIN(TestLedMatrix)
#include "test_led_matrix.moc"
