#include "board_fixture.h"
#include "pegjump/board.h"
#include "pegjump/hint.h"

#include <QtTest>

using namespace pegjump;
using namespace pegjump_test;

Q_DECLARE_METATYPE(pegjump::Cell)

namespace {

// Passes every call on to the widget and counts the questions asked.
class CountingCells final : public Cells {
public:
    explicit CountingCells(usrGlimmra& widget) : inner_(widget) {}
    bool GetLed(int x, int y) const override {
        ++queries;
        return inner_.GetLed(x, y);
    }
    bool GetLedVisible(int x, int y) const override {
        ++queries;
        return inner_.GetLedVisible(x, y);
    }
    bool ToggleLed(int x, int y) override { return inner_.ToggleLed(x, y); }
    void SetAllLeds(bool state) override { inner_.SetAllLeds(state); }
    void SetLedVisible(int x, int y, bool visible) override { inner_.SetLedVisible(x, y, visible); }
    mutable int queries = 0;

private:
    GlimmraCells inner_;
};

struct Jump {
    Cell from, to, middle;
    friend bool operator==(const Jump&, const Jump&) = default;
};

} // namespace

class TestPegjumpRules : public QObject {
    Q_OBJECT

private slots:
    void init() {
        widget = std::make_unique<usrGlimmra>();
        makeBoard(*widget);
    }

    void startPosition() {
        GlimmraCells cells(*widget);
        HideCorners(cells);
        SetStartPosition(cells);
        QCOMPARE(picture(*widget), startPicture);
        QCOMPARE(pegCount(*widget), 32);
    }

    void startHasExactlyFourJumps_data() {
        QTest::addColumn<bool>("diagonal");
        QTest::newRow("diagonal on") << true;
        QTest::newRow("diagonal off") << false;
    }
    void startHasExactlyFourJumps() {
        QFETCH(bool, diagonal);
        GlimmraCells cells(*widget);
        HideCorners(cells);
        SetStartPosition(cells);
        QList<Jump> legal;
        for (int cx = 0; cx < boardSize; ++cx) {
            for (int cy = 0; cy < boardSize; ++cy) {
                if (!widget->GetLedVisible(cx, cy) || !widget->GetLed(cx, cy)) {
                    continue;
                }
                widget->ToggleLed(cx, cy); // lifted
                for (int x = -1; x <= boardSize; ++x) {
                    for (int y = -1; y <= boardSize; ++y) {
                        if (auto m = JumpMiddle(cells, {cx, cy}, {x, y}, diagonal)) {
                            legal.append({{cx, cy}, {x, y}, *m});
                        }
                    }
                }
                widget->ToggleLed(cx, cy);
            }
        }
        const QList<Jump> expected = {
            {{1, 3}, {3, 3}, {2, 3}},
            {{3, 1}, {3, 3}, {3, 2}},
            {{3, 5}, {3, 3}, {3, 4}},
            {{5, 3}, {3, 3}, {4, 3}},
        };
        QCOMPARE(legal, expected);
        QCOMPARE(picture(*widget), startPicture);
    }

    void drop_data() {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<Cell>("carried");
        QTest::addColumn<Cell>("drop");
        QTest::addColumn<bool>("diagonal");
        QTest::addColumn<bool>("legal");
        QTest::addColumn<Cell>("middle");

        // One peg in the centre, free holes around it.
        const QStringList centrePeg = {"xx...xx", "xx...xx", ".......", "...#...",
                                       ".......", "xx...xx", "xx...xx"};
        const Cell none{};
        QTest::newRow("right") << centrePeg << Cell{2, 3} << Cell{4, 3} << false << true
                               << Cell{3, 3};
        QTest::newRow("left") << centrePeg << Cell{4, 3} << Cell{2, 3} << false << true
                              << Cell{3, 3};
        QTest::newRow("up") << centrePeg << Cell{3, 4} << Cell{3, 2} << false << true << Cell{3, 3};
        QTest::newRow("down") << centrePeg << Cell{3, 2} << Cell{3, 4} << false << true
                              << Cell{3, 3};
        QTest::newRow("diagonal down right")
            << centrePeg << Cell{2, 2} << Cell{4, 4} << true << true << Cell{3, 3};
        QTest::newRow("diagonal up right")
            << centrePeg << Cell{2, 4} << Cell{4, 2} << true << true << Cell{3, 3};
        QTest::newRow("diagonal refused when off")
            << centrePeg << Cell{2, 2} << Cell{4, 4} << false << false << none;
        QTest::newRow("diagonal up right refused when off")
            << centrePeg << Cell{2, 4} << Cell{4, 2} << false << false << none;

        QTest::newRow("middle empty") << QStringList{"xx...xx", "xx...xx", ".......", ".......",
                                                     ".......", "xx...xx", "xx...xx"}
                                      << Cell{2, 3} << Cell{4, 3} << true << false << none;
        QTest::newRow("drop cell holds a peg")
            << QStringList{"xx...xx", "xx...xx", ".......", "...##..",
                           ".......", "xx...xx", "xx...xx"}
            << Cell{2, 3} << Cell{4, 3} << true << false << none;
        QTest::newRow("distance 1")
            << centrePeg << Cell{2, 2} << Cell{2, 3} << true << false << none;
        // The cell next to the drop, towards the carried one, holds a peg each time,
        // so only the distance decides.
        QTest::newRow("distance 3") << QStringList{"xx...xx", "xx...xx", ".......", "..#....",
                                                   ".......", "xx...xx", "xx...xx"}
                                    << Cell{0, 3} << Cell{3, 3} << true << false << none;
        QTest::newRow("distance 4 diagonal")
            << QStringList{"xx...xx", "xx...xx", ".......", "...#...",
                           ".......", "xx...xx", "xx...xx"}
            << Cell{2, 6} << Cell{4, 2} << true << false << none;
        QTest::newRow("distance (2, 1)") << QStringList{"xx...xx", "xx...xx", "...#...", ".......",
                                                        ".......", "xx...xx", "xx...xx"}
                                         << Cell{2, 2} << Cell{4, 3} << true << false << none;
        QTest::newRow("distance (1, 2)") << QStringList{"xx...xx", "xx...xx", ".......", "..#....",
                                                        ".......", "xx...xx", "xx...xx"}
                                         << Cell{2, 2} << Cell{3, 4} << true << false << none;
        QTest::newRow("on the carried cell")
            << startPicture << Cell{3, 3} << Cell{3, 3} << true << false << none;

        // A hidden drop cell that is unlit, over a visible peg.
        QTest::newRow("on a hidden cell") << QStringList{"xx###xx", "x-###xx", "#######", "###.###",
                                                         "#######", "xx###xx", "xx###xx"}
                                          << Cell{3, 1} << Cell{1, 1} << true << false << none;
        QTest::newRow("(2, 2) to (0, 0)") << QStringList{"-x###xx", "xx###xx", "#######", "###.###",
                                                         "#######", "xx###xx", "xx###xx"}
                                          << Cell{2, 2} << Cell{0, 0} << true << false << none;
        QTest::newRow("(0, 2) over the hidden (1, 1) to (2, 0)")
            << QStringList{"xx.##xx", "xx###xx", "#######", "#######",
                           "#######", "xx###xx", "xx###xx"}
            << Cell{0, 2} << Cell{2, 0} << true << false << none;
    }
    void drop() {
        QFETCH(QStringList, board);
        QFETCH(Cell, carried);
        QFETCH(Cell, drop);
        QFETCH(bool, diagonal);
        QFETCH(bool, legal);
        QFETCH(Cell, middle);
        setPicture(*widget, board);
        GlimmraCells cells(*widget);
        const auto result = JumpMiddle(cells, carried, drop, diagonal);
        QCOMPARE(result.has_value(), legal);
        if (legal) {
            QCOMPARE(*result, middle);
        }
        QCOMPARE(picture(*widget), board);
    }

    void dropOffGridAsksNothing_data() {
        QTest::addColumn<Cell>("carried");
        QTest::addColumn<Cell>("drop");
        QTest::newRow("left") << Cell{1, 3} << Cell{-1, 3};
        QTest::newRow("right") << Cell{5, 3} << Cell{7, 3};
        QTest::newRow("above") << Cell{3, 1} << Cell{3, -1};
        QTest::newRow("below") << Cell{3, 5} << Cell{3, 7};
        QTest::newRow("far away") << Cell{3, 3} << Cell{-10000000, 10000000};
    }
    void dropOffGridAsksNothing() {
        QFETCH(Cell, carried);
        QFETCH(Cell, drop);
        setPicture(*widget,
                   {"xx###xx", "xx###xx", "#######", "#######", "#######", "xx###xx", "xx###xx"});
        widget->ToggleLed(carried.x, carried.y);
        CountingCells cells(*widget);
        QVERIFY(!JumpMiddle(cells, carried, drop, true));
        QCOMPARE(cells.queries, 0);
    }

    void noMovesLeft_data() {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<bool>("none");
        QTest::newRow("start") << startPicture << false;
        QTest::newRow("only a diagonal jump")
            << QStringList{"xx...xx", "xx...xx", "..#....", "...#...",
                           ".......", "xx...xx", "xx...xx"}
            << false;
        QTest::newRow("a jump towards the edge")
            << QStringList{"xx...xx", "xx...xx", "......#", "......#",
                           ".......", "xx...xx", "xx...xx"}
            << false;
        QTest::newRow("two pegs apart") << QStringList{"xx...xx", "xx...xx", "..#....", ".......",
                                                       "....#..", "xx...xx", "xx...xx"}
                                        << true;
        // (3, 1) over (2, 1) would land in the hidden, unlit (1, 1).
        QTest::newRow("only jumps into hidden cells")
            << QStringList{"--...--", "--###--", ".......", ".......",
                           ".......", "--...--", "--...--"}
            << true;
        QTest::newRow("stuck with sixteen pegs")
            << QStringList{"xx#.#xx", "xx#.#xx", "..#.#.#", "..#.#..",
                           "..#.#.#", "xx#.#xx", "xx#.#xx"}
            << true;
        QTest::newRow("empty board") << QStringList{"xx...xx", "xx...xx", ".......", ".......",
                                                    ".......", "xx...xx", "xx...xx"}
                                     << true;
    }
    void noMovesLeft() {
        QFETCH(QStringList, board);
        QFETCH(bool, none);
        setPicture(*widget, board);
        GlimmraCells cells(*widget);
        QCOMPARE(NoMovesLeft(cells), none);
    }

    // Hidden cells are lit after a new game; a single peg next to them has no jump.
    void singlePegAnywhereHasNoMoves() {
        GlimmraCells cells(*widget);
        HideCorners(cells);
        for (int x = 0; x < boardSize; ++x) {
            for (int y = 0; y < boardSize; ++y) {
                if (!widget->GetLedVisible(x, y)) {
                    continue;
                }
                widget->SetAllLeds(true);
                for (int i = 0; i < boardSize; ++i) {
                    for (int j = 0; j < boardSize; ++j) {
                        if (widget->GetLedVisible(i, j)) {
                            widget->SetLed(i, j, i == x && j == y);
                        }
                    }
                }
                QVERIFY2(NoMovesLeft(cells),
                         qPrintable(QStringLiteral("peg at %1, %2").arg(x).arg(y)));
            }
        }
    }

    void hintText_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("jumps");
        QTest::addColumn<QString>("text");
        QTest::newRow("over a cell") << 3.0f << 4.0f << 0 << "Spalte=3   Zeile=4   Punkte= 0";
        QTest::newRow("off the widget")
            << -2.0f << -13.0f << 5 << "Spalte=-2   Zeile=-13   Punkte= 5";
        QTest::newRow("two-digit count") << 6.0f << 0.0f << 31 << "Spalte=6   Zeile=0   Punkte= 31";
        QTest::newRow("far off") << 10000000.0f << -10000000.0f << 1
                                 << "Spalte=10000000   Zeile=-10000000   Punkte= 1";
    }
    void hintText() {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(int, jumps);
        QFETCH(QString, text);
        QCOMPARE(HintText(x, y, jumps), text);
    }

private:
    std::unique_ptr<usrGlimmra> widget;
};

QTEST_MAIN(TestPegjumpRules)
#include "test_pegjump_rules.moc"
