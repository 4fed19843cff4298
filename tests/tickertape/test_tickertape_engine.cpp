// The scrolling state driven tick by tick: where each tick draws, when a text ends,
// the rotation through the list, and the three commands.
#include "tickertape/glimmra_display.h"
#include "tickertape/ticker_engine.h"
#include <Glimmra/usrGlimmra.h>

#include <QtTest>

using tickertape::TickerEngine;

namespace {

// Records where the engine draws, without a widget.
class RecordingDisplay final : public tickertape::TickerDisplay {
public:
    int columns = 120;
    bool doubleWidth = false;
    QList<int> xs;
    QStringList texts;
    int clears = 0;

    int Columns() const override { return columns; }
    bool DoubleWidth() const override { return doubleWidth; }
    void PrintText(int x, int y, const QString& text) override {
        QCOMPARE_EQ(y, 0);
        xs.append(x);
        texts.append(text);
    }
    void Clear() override { ++clears; }
};

void ticks(TickerEngine& engine, int n) {
    for (int i = 0; i < n; ++i) {
        engine.Tick();
    }
}

// The texts that were started at the right edge, in order.
QStringList startedTexts(const RecordingDisplay& d) {
    QStringList out;
    for (qsizetype i = 0; i < d.xs.size(); ++i) {
        if (d.xs[i] == d.columns) {
            out << d.texts[i];
        }
    }
    return out;
}

bool anyLit(const usrGlimmra& w) {
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            if (w.GetLed(x, y)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestTickerEngine : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheTitleAtTheRightEdge() {
        RecordingDisplay d;
        TickerEngine engine(d);
        QCOMPARE(engine.tickerText(), QStringLiteral("QX-Glimmra-Laufschrift"));
        QCOMPARE(engine.tickerWidth(), 132);
        QCOMPARE(engine.tickerX(), 120);
        QCOMPARE(engine.resumeX(), 120);
        QCOMPARE(engine.lineCount(), 0);
        QCOMPARE(engine.nextLine(), 0);
        QVERIFY(d.xs.isEmpty()); // nothing drawn before the first tick
    }

    void firstTicksOnTheWidget() {
        usrGlimmra w;
        w.ApplyDesign({{"columns", 120}, {"rows", 7}});
        tickertape::GlimmraDisplay display(w);
        TickerEngine engine(display);

        engine.Tick(); // draws at 120: wholly off the grid
        QVERIFY(!anyLit(w));

        engine.Tick(); // draws at 119: the first LED column of "Q" in the last column
        const glimmra::Glyph q = w.GetChar('Q');
        for (int y = 0; y < 7; ++y) {
            QCOMPARE(w.GetLed(119, y), ((q[0] >> y) & 1) != 0);
            QVERIFY(!w.GetLed(118, y));
        }
        QVERIFY(q[0] != 0);
    }

    void aTextRunsFromTheRightEdgeUntilItsLastColumnLeaves_data() {
        QTest::addColumn<bool>("doubleWidth");
        QTest::addColumn<int>("lastX");
        QTest::newRow("single width") << false << -131;
        QTest::newRow("double width") << true << -263;
    }
    void aTextRunsFromTheRightEdgeUntilItsLastColumnLeaves() {
        QFETCH(bool, doubleWidth);
        QFETCH(int, lastX);
        RecordingDisplay d;
        d.doubleWidth = doubleWidth;
        TickerEngine engine(d);
        const int period = 120 - lastX + 1;
        ticks(engine, 2 * period + 1);
        for (int i = 0; i < d.xs.size(); ++i) {
            QCOMPARE(d.xs[i], 120 - i % period);
        }
        QCOMPARE(d.xs[period - 1], lastX);
        QCOMPARE(d.xs[period], 120);
        QCOMPARE(startedTexts(d), QStringList(3, "QX-Glimmra-Laufschrift"));
    }

    void doubleWidthOffBeyondTheSingleWidthEndsTheText_data() {
        QTest::addColumn<int>("switchAt"); // the X of the next draw when switched off
        QTest::newRow("at 1 - width") << -131;
        QTest::newRow("further left") << -200;
        QTest::newRow("at the last double-width column") << -263;
    }
    void doubleWidthOffBeyondTheSingleWidthEndsTheText() {
        QFETCH(int, switchAt);
        RecordingDisplay d;
        d.doubleWidth = true;
        TickerEngine engine(d);
        ticks(engine, 120 - switchAt);
        QCOMPARE(engine.tickerX(), switchAt);
        d.doubleWidth = false;
        ticks(engine, 2);
        QCOMPARE(d.xs.mid(d.xs.size() - 2), (QList<int>{switchAt, 120}));
    }

    void doubleWidthOffBeforeTheSingleWidthEndRunsOn() {
        RecordingDisplay d;
        d.doubleWidth = true;
        TickerEngine engine(d);
        ticks(engine, 120 + 100); // next draw at -100
        d.doubleWidth = false;
        ticks(engine, 32);
        QCOMPARE(d.xs.last(), -131);
        engine.Tick();
        QCOMPARE(d.xs.last(), 120);
    }

    void theListRunsInOrderAndRepeats_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("three lines")
            << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C", "A", "B"};
        QTest::newRow("empty entries do not count")
            << QStringList{"A", "", "B"} << QStringList{"A", "B", "A", "B", "A"};
        QTest::newRow("one line repeats") << QStringList{"A"} << QStringList(5, "A");
        QTest::newRow("no lines: the old text runs on")
            << QStringList{} << QStringList(5, "QX-Glimmra-Laufschrift");
    }
    void theListRunsInOrderAndRepeats() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, started);
        RecordingDisplay d;
        TickerEngine engine(d);
        if (lines.isEmpty()) {
            engine.Tick(); // the text that runs on enters before the list is set
        }
        engine.SetTextList(lines);
        QCOMPARE(d.clears, 1);
        if (lines.isEmpty()) {
            QCOMPARE(engine.tickerX(), 119); // from the column where it was
        }
        while (startedTexts(d).size() < started.size()) {
            engine.Tick();
            QVERIFY(engine.nextLine() >= 0);
            // Read only with more than one line, and then always in range.
            QVERIFY(engine.lineCount() <= 1 || engine.nextLine() < engine.lineCount());
        }
        QCOMPARE(startedTexts(d), started);
    }

    // Lines appended while a text runs: it runs to its end, and they join the rotation
    // right after the line running when they came.
    void appendedLinesJoinTheRotation_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("startedBefore");
        QTest::addColumn<QStringList>("appended");
        QTest::addColumn<QStringList>("started");
        const QString title = QStringLiteral("QX-Glimmra-Laufschrift");
        QTest::newRow("onto the running title")
            << QStringList{} << QString() << 1 << QStringList{"A"} << QStringList{title, "A", "A"};
        QTest::newRow("onto one line") << QStringList{"A"} << QString() << 1 << QStringList{"B"}
                                       << QStringList{"A", "B", "A", "B"};
        QTest::newRow("onto one line that went round")
            << QStringList{"A"} << QString() << 2 << QStringList{"B"}
            << QStringList{"A", "A", "B", "A"};
        QTest::newRow("while the first of two runs")
            << QStringList{"A", "B"} << QString() << 1 << QStringList{"C"}
            << QStringList{"A", "B", "C", "A"};
        QTest::newRow("while the last runs")
            << QStringList{"A", "B"} << QString() << 2 << QStringList{"C", "D"}
            << QStringList{"A", "B", "C", "D", "A"};
        QTest::newRow("empty lines do not count")
            << QStringList{"A"} << QString() << 1 << QStringList{"", "B", ""}
            << QStringList{"A", "B", "A"};
        QTest::newRow("after a typed text, in place of the old list")
            << QStringList{"X", "Y"} << QStringLiteral("T") << 1 << QStringList{"A", "B"}
            << QStringList{"T", "A", "B", "A"};
    }
    void appendedLinesJoinTheRotation() {
        QFETCH(QStringList, list);
        QFETCH(QString, typed);
        QFETCH(int, startedBefore);
        QFETCH(QStringList, appended);
        QFETCH(QStringList, started);
        RecordingDisplay d;
        TickerEngine engine(d);
        if (!list.isEmpty()) {
            engine.SetTextList(list);
        }
        if (!typed.isEmpty()) {
            engine.SetTypedText(typed);
        }
        while (startedTexts(d).size() < startedBefore) {
            engine.Tick();
        }
        ticks(engine, 3);
        const QString running = engine.tickerText();
        const int x = engine.tickerX();
        const int clears = d.clears;
        engine.AppendLines(appended);
        QCOMPARE(engine.tickerText(), running);
        QCOMPARE(engine.tickerX(), x);
        QCOMPARE(d.clears, clears);
        while (startedTexts(d).size() < started.size()) {
            engine.Tick();
            QVERIFY(engine.nextLine() >= 0 && engine.nextLine() < std::max(1, engine.lineCount()));
        }
        QCOMPARE(startedTexts(d), started);
    }

    void theListKeepsTheNewestLines() {
        RecordingDisplay d;
        TickerEngine engine(d);
        QStringList lines;
        for (int i = 0; i < tickertape::maxTextLines; ++i) {
            lines << QStringLiteral("L%1").arg(i);
        }
        engine.SetTextList(lines);
        QCOMPARE(engine.textLines().at(engine.nextLine()), QStringLiteral("L1"));
        engine.AppendLines({"N1", "N2"});
        QCOMPARE(engine.lineCount(), tickertape::maxTextLines);
        QCOMPARE(engine.textLines().size(), tickertape::maxTextLines);
        QCOMPARE(engine.textLines().constFirst(), QStringLiteral("L2"));
        QCOMPARE(engine.textLines().constLast(), QStringLiteral("N2"));
        // L1, which was to come next, is gone: the oldest left comes next.
        QCOMPARE(engine.textLines().at(engine.nextLine()), QStringLiteral("L2"));

        // Long lines: the list keeps no more characters than a file's lines keep.
        const QString million(tickertape::maxTextLength, u'x');
        engine.AppendLines(QStringList(40, million));
        const qsizetype fit = tickertape::maxTotalTextLength / tickertape::maxTextLength;
        QCOMPARE(engine.lineCount(), fit);
        QCOMPARE(engine.textLines().size(), fit);
        QCOMPARE(engine.textLines().constFirst(), million);
    }

    void aTypedTextRepeatsAndSwitchesTheListOff() {
        RecordingDisplay d;
        TickerEngine engine(d);
        engine.SetTextList({"A", "B"});
        ticks(engine, 10);
        engine.SetTypedText("T");
        QCOMPARE(d.clears, 2);
        QCOMPARE(engine.lineCount(), 0);
        QCOMPARE(engine.tickerX(), 120);
        ticks(engine, 3 * 126);
        QCOMPARE(startedTexts(d).mid(1), QStringList(3, "T"));

        // The next list starts from its own first line.
        engine.SetTextList({"X", "Y"});
        QCOMPARE(engine.tickerText(), QStringLiteral("X"));
        QCOMPARE(engine.nextLine(), 1);
    }

    void anEmptyTypedTextChangesNothing() {
        RecordingDisplay d;
        TickerEngine engine(d);
        engine.SetTextList({"A", "B"});
        ticks(engine, 7);
        engine.SetTypedText({});
        QCOMPARE(d.clears, 1);
        QCOMPARE(engine.tickerText(), QStringLiteral("A"));
        QCOMPARE(engine.tickerX(), 113);
        QCOMPARE(engine.lineCount(), 2);
    }

    // Commands, written as a script: tN ticks N times, P pause, S start, X stop.
    void commandsMoveTheText_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("nextDraw");
        QTest::addColumn<int>("clears");
        QTest::newRow("pause at 50, start") << "t70 P S" << 50 << 0;
        QTest::newRow("pause, ticks while paused ignored by start") << "t70 P t5 S" << 50 << 0;
        QTest::newRow("stop, start: in from the right") << "t70 X S" << 120 << 1;
        QTest::newRow("pause, start, start again later: back to 50") << "t70 P S t30 S" << 50 << 0;
        QTest::newRow("start while running, no pause: right edge") << "t70 S" << 120 << 0;
        QTest::newRow("pause then stop: stop wins") << "t70 P X S" << 120 << 1;
        QTest::newRow("new text after a pause: right edge") << "t70 P N t5 S" << 120 << 1;
    }
    void commandsMoveTheText() {
        QFETCH(QString, script);
        QFETCH(int, nextDraw);
        QFETCH(int, clears);
        RecordingDisplay d;
        TickerEngine engine(d);
        for (const QString& step : script.split(' ')) {
            if (step.startsWith('t')) {
                ticks(engine, step.mid(1).toInt());
            } else if (step == "P") {
                engine.Pause();
            } else if (step == "S") {
                engine.Start();
            } else if (step == "X") {
                engine.Stop();
            } else if (step == "N") {
                engine.SetTypedText("neu");
            }
        }
        QCOMPARE(d.clears, clears);
        engine.Tick();
        QCOMPARE(d.xs.last(), nextDraw);
    }

    void stopKeepsTheTextAndTheList() {
        RecordingDisplay d;
        TickerEngine engine(d);
        engine.SetTextList({"A", "B", "C"});
        ticks(engine, 200); // into "B"
        const QString text = engine.tickerText();
        const int x = engine.tickerX();
        engine.Stop();
        QCOMPARE(engine.tickerText(), text);
        QCOMPARE(engine.tickerX(), x);
        QCOMPARE(engine.lineCount(), 3);
        QCOMPARE(engine.nextLine(), 2);
        QCOMPARE(engine.resumeX(), 120);
    }

    // Positions are 32-bit: long texts scroll fully across and then end as a short one does.
    void longTextsScrollFullyAcross_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("doubleWidth");
        QTest::newRow("5462 chars, past 16 bits") << 5462 << false;
        QTest::newRow("10 000 chars") << 10000 << false;
        QTest::newRow("10 000 chars, double width") << 10000 << true;
        QTest::newRow("1 000 000 chars") << 1000000 << false;
    }
    void longTextsScrollFullyAcross() {
        QFETCH(int, length);
        QFETCH(bool, doubleWidth);
        RecordingDisplay d;
        d.doubleWidth = doubleWidth;
        TickerEngine engine(d);
        engine.SetTypedText(QString(length, 'x'));
        QCOMPARE(engine.tickerWidth(), 6 * length);
        const int lastX = 1 - 6 * length * (doubleWidth ? 2 : 1);
        int expected = 120;
        // Only the position is followed: recording millions of draws is not needed.
        while (expected >= lastX) {
            QCOMPARE_EQ(engine.tickerX(), expected);
            engine.Tick();
            --expected;
        }
        QCOMPARE(engine.tickerX(), 120);
    }

    void theWidthCountsTheCellsTheWidgetPrints_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cells");
        QTest::newRow("plain") << "Grüße" << 5;
        QTest::newRow("emoji") << QString::fromUcs4(U"A\U0001F600B") << 3;
        QTest::newRow("decomposed umlaut") << QString::fromUcs4(U"u\u0308") << 1;
        QTest::newRow("emoji joined into one")
            << QString::fromUcs4(U"\U0001F468\u200D\U0001F469!") << 2;
    }
    void theWidthCountsTheCellsTheWidgetPrints() {
        QFETCH(QString, text);
        QFETCH(int, cells);
        RecordingDisplay d;
        TickerEngine engine(d);
        engine.SetTypedText(text);
        QCOMPARE(engine.tickerWidth(), 6 * cells);
        // The text ends once its last cell has left the widget, not later.
        usrGlimmra w;
        w.SetColumns(120);
        w.SetRows(7);
        w.PrintText(1 - engine.tickerWidth(), 0, text);
        QVERIFY(!anyLit(w));
        w.PrintText(6 - engine.tickerWidth(), 0, text);
        QVERIFY(anyLit(w));
    }

    void aFarScrolledLongTextShowsItsRightPart() {
        // A narrow widget keeps the ticks cheap; the part shown must be that of the text.
        usrGlimmra w;
        w.ApplyDesign({{"columns", 6}, {"rows", 7}});
        tickertape::GlimmraDisplay display(w);
        TickerEngine engine(display);
        QString text;
        for (int i = 0; i < 10000; ++i) {
            text += QChar('A' + i % 26);
        }
        engine.SetTypedText(text);
        const int index = 7777; // its cell starts at column 0 after 6 + 6 * 7777 ticks
        ticks(engine, 6 + 6 * index + 1);
        const glimmra::Glyph expected = w.GetChar(text.at(index).unicode());
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 7; ++y) {
                QCOMPARE(w.GetLed(x, y), ((expected[x] >> y) & 1) != 0);
            }
        }
    }

    void textsAreCutAtAMillionCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("one over") << QString(1000001, 'x') << 1000000;
        QTest::newRow("exactly the maximum") << QString(1000000, 'x') << 1000000;
        QString pair = QString(999999, 'x') + QString::fromUcs4(U"\U0001F600") + "yy";
        QTest::newRow("a pair across the cut is dropped whole") << pair << 999999;
    }
    void textsAreCutAtAMillionCharacters() {
        QFETCH(QString, text);
        QFETCH(int, length);
        RecordingDisplay d;
        TickerEngine engine(d);
        engine.SetTypedText(text);
        QCOMPARE(engine.tickerText().size(), length);
        QCOMPARE(engine.tickerWidth(), 6 * length);
        QVERIFY(text.startsWith(engine.tickerText()));
    }
};

QTEST_MAIN(TestTickerEngine)
#include "test_tickertape_engine.moc"
