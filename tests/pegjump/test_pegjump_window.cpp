#include "board_fixture.h"
#include "pegjump/frmMain.h"

#include "platform/text_fit.h"
#include "platform/twips.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace pegjump;
using namespace pegjump_test;
using testsupport::ScriptedDialogs;

namespace {

using Move = std::pair<Cell, Cell>;

// A winning game, orthogonal jumps only, ending on (6, 3).
const QList<Move> winningMoves = {
    {{1, 3}, {3, 3}}, {{2, 1}, {2, 3}}, {{0, 2}, {2, 2}}, {{0, 4}, {0, 2}}, {{2, 3}, {2, 1}},
    {{2, 0}, {2, 2}}, {{2, 4}, {0, 4}}, {{2, 6}, {2, 4}}, {{3, 2}, {1, 2}}, {{0, 2}, {2, 2}},
    {{3, 0}, {3, 2}}, {{3, 2}, {1, 2}}, {{3, 4}, {1, 4}}, {{0, 4}, {2, 4}}, {{3, 6}, {3, 4}},
    {{3, 4}, {1, 4}}, {{5, 2}, {3, 2}}, {{4, 0}, {4, 2}}, {{4, 2}, {2, 2}}, {{1, 2}, {3, 2}},
    {{3, 2}, {3, 4}}, {{4, 4}, {2, 4}}, {{1, 4}, {3, 4}}, {{4, 6}, {4, 4}}, {{4, 3}, {4, 5}},
    {{6, 4}, {4, 4}}, {{3, 4}, {5, 4}}, {{6, 2}, {6, 4}}, {{6, 4}, {4, 4}}, {{4, 5}, {4, 3}},
    {{4, 3}, {6, 3}},
};

// Sixteen jumps, some diagonal, that leave sixteen pegs with no jump in any direction.
const QList<Move> stuckMoves = {
    {{3, 5}, {3, 3}}, {{3, 2}, {3, 4}}, {{1, 3}, {3, 5}}, {{4, 4}, {2, 4}},
    {{6, 2}, {4, 4}}, {{1, 4}, {3, 2}}, {{3, 6}, {3, 4}}, {{4, 2}, {6, 2}},
    {{3, 1}, {1, 3}}, {{0, 4}, {2, 2}}, {{2, 2}, {4, 2}}, {{0, 2}, {2, 2}},
    {{4, 5}, {2, 3}}, {{3, 0}, {1, 2}}, {{0, 3}, {2, 1}}, {{6, 3}, {4, 5}},
};

} // namespace

class TestPegjumpWindow : public QObject {
    Q_OBJECT

private slots:
    // The programs' own font, which the design sizes are made for.
    void initTestCase() { QApplication::setFont(platform::designFont()); }
    void init() {
        dialogs = std::make_unique<ScriptedDialogs>();
        window = std::make_unique<frmMain>(*dialogs);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        board = window->usrGlimmra1;
    }
    void cleanup() {
        // Qt Test remembers held buttons across tests; a failed drag must not leak into the next.
        if (QTest::currentTestFailed()) {
            for (auto button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
                QTest::mouseRelease(board, button);
            }
        }
        window.reset();
        dialogs.reset();
    }

    void startsWithTheCrossAndTheOptionOn() {
        QCOMPARE(window->windowTitle(), QStringLiteral("QX-Glimmra-Nimm"));
        QCOMPARE(picture(*board), startPicture);
        QCOMPARE(window->JumpCount(), 0);
        QCOMPARE(window->Carried(), Cell{});
        QVERIFY(window->mGameOption1->isCheckable());
        QVERIFY(window->mGameOption1->isChecked());
        QCOMPARE(board->MousePointer(), 0);
        QCOMPARE(board->MouseIcon().size(), QSize(32, 32));
        QCOMPARE(board->BorderStyle(), 0);
        QCOMPARE(board->DrawWidth(), 3);
        QCOMPARE(board->LedHighBackColor(), 0xFFFFFFu);
        QCOMPARE(board->LedLoBackColor(), 0x404040u);
        QCOMPARE(board->BackColor(), platform::buttonFaceColor);
    }

    void menus() {
        QStringList captions;
        for (QAction* menu : window->menuBar()->actions()) {
            captions << menu->text();
            for (QAction* item : menu->menu()->actions()) {
                captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
            }
        }
        QCOMPARE(captions, (QStringList{"Spiel", "Neu", "-", "Sprung Diagonal", "-", "Beenden", "?",
                                        "Über"}));
    }

    void liftShowsThePegPointerAndDropRestoresIt() {
        press(Qt::LeftButton, {3, 1});
        QCOMPARE(window->Carried(), (Cell{3, 1}));
        QVERIFY(!board->GetLed(3, 1));
        QCOMPARE(board->MousePointer(), 99);
        QCOMPARE(board->cursor().pixmap().size(), QSize(32, 32));
        move({3, 3});
        release(Qt::LeftButton, {3, 3});
        QCOMPARE(board->MousePointer(), 0);
        QCOMPARE(window->Carried(), Cell{});
        QVERIFY(board->GetLed(3, 3));
        QVERIFY(!board->GetLed(3, 2));
        QVERIFY(!board->GetLed(3, 1));
        QCOMPARE(window->JumpCount(), 1);
        QCOMPARE(pegCount(*board), 31);
    }

    void everyButtonPlays_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void everyButtonPlays() {
        QFETCH(Qt::MouseButton, button);
        drag({5, 3}, {3, 3}, button);
        QCOMPARE(window->JumpCount(), 1);
        QVERIFY(board->GetLed(3, 3) && !board->GetLed(4, 3) && !board->GetLed(5, 3));
        // An illegal drop with the same button returns the peg.
        drag({3, 1}, {3, 2}, button);
        QVERIFY(board->GetLed(3, 1));
        QCOMPARE(window->JumpCount(), 1);
        QCOMPARE(board->MousePointer(), 0);
    }

    // Presses that find no peg lift nothing and leave the pointer; the release resets it.
    void pressBesideAPeg_data() {
        QTest::addColumn<QPoint>("where");
        QTest::newRow("empty hole") << QPoint(3, 3);
        QTest::newRow("hidden corner") << QPoint(0, 0);
        QTest::newRow("hidden corner right") << QPoint(6, 5);
    }
    void pressBesideAPeg() {
        QFETCH(QPoint, where);
        const Cell cell{where.x(), where.y()};
        press(Qt::LeftButton, cell);
        QCOMPARE(window->Carried(), Cell{});
        QCOMPARE(board->MousePointer(), 0);
        board->SetMousePointer(2); // the release resets whatever is shown
        release(Qt::LeftButton, {3, 1});
        QCOMPARE(board->MousePointer(), 0);
        QCOMPARE(picture(*board), startPicture);
    }

    void illegalDropsPutThePegBack_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("own cell") << QPoint(3, 1) << QPoint(3, 1);
        QTest::newRow("next cell") << QPoint(3, 1) << QPoint(3, 2);
        QTest::newRow("hidden corner") << QPoint(2, 1) << QPoint(0, 1);
        QTest::newRow("two away, middle a peg, drop a peg") << QPoint(2, 2) << QPoint(4, 2);
    }
    void illegalDropsPutThePegBack() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        drag({from.x(), from.y()}, {to.x(), to.y()}, Qt::LeftButton);
        QCOMPARE(picture(*board), startPicture);
        QCOMPARE(window->JumpCount(), 0);
        QCOMPARE(window->Carried(), Cell{});
        QCOMPARE(board->MousePointer(), 0);
    }

    void releaseBeyondTheGridReturnsThePeg() {
        press(Qt::LeftButton, {3, 5});
        // Below the widget: a drop from (3, 5) to (3, 7) would look like a jump over (3, 6).
        const QPoint below = centre({3, 6}) + QPoint(0, board->LedRect(3, 6).height());
        QTest::mouseMove(board, below);
        QTest::mouseRelease(board, Qt::LeftButton, {}, below);
        QCOMPARE(picture(*board), startPicture);
        QCOMPARE(window->Carried(), Cell{});
        QCOMPARE(board->MousePointer(), 0);
    }

    // A second button during a drag returns the carried peg before it is handled.
    void secondPressReturnsTheCarriedPeg() {
        press(Qt::LeftButton, {3, 1});
        press(Qt::RightButton, {1, 3});
        QVERIFY(board->GetLed(3, 1));
        QVERIFY(!board->GetLed(1, 3));
        QCOMPARE(window->Carried(), (Cell{1, 3}));
        QCOMPARE(board->MousePointer(), 99);
        release(Qt::RightButton, {3, 3});
        QCOMPARE(window->JumpCount(), 1);
        release(Qt::LeftButton, {3, 3}); // nothing carried any more
        QCOMPARE(pegCount(*board), 31);

        // Second press on an empty hole: the first peg is back, nothing is carried.
        press(Qt::LeftButton, {5, 3});
        press(Qt::MiddleButton, {2, 3});
        QVERIFY(board->GetLed(5, 3));
        QCOMPARE(window->Carried(), Cell{});
        QCOMPARE(board->MousePointer(), 0);
        release(Qt::LeftButton, {5, 3});
        release(Qt::MiddleButton, {5, 3});
        QCOMPARE(pegCount(*board), 32 - window->JumpCount());
    }

    void hintLine() {
        QCOMPARE(window->lblHint->text(), QString());
        QTest::mouseMove(board, centre({3, 4}));
        QCOMPARE(window->lblHint->text(), QStringLiteral("Spalte=3   Zeile=4   Punkte= 0"));
        QCOMPARE(window->lblHint->text().size(), 30);

        // During a drag off the widget, above and left of it.
        press(Qt::LeftButton, {5, 3});
        const QSize led = board->LedRect(0, 0).size();
        const QPoint off = centre({0, 0}) - QPoint(2 * led.width(), 3 * led.height());
        QTest::mouseMove(board, off);
        QCOMPARE(window->lblHint->text(), QStringLiteral("Spalte=-2   Zeile=-3   Punkte= 0"));
        move({3, 3});
        release(Qt::LeftButton, {3, 3});
        QCOMPARE(window->JumpCount(), 1);
        // The count shows from the next movement on.
        QCOMPARE(window->lblHint->text(), QStringLiteral("Spalte=3   Zeile=3   Punkte= 0"));
        QTest::mouseMove(board, centre({6, 2}));
        QCOMPARE(window->lblHint->text(), QStringLiteral("Spalte=6   Zeile=2   Punkte= 1"));
    }

    void diagonalOption() {
        // After (1, 3) to (3, 3) the diagonal jump (4, 5) over (3, 4) to (2, 3) is open.
        drag({1, 3}, {3, 3}, Qt::LeftButton);
        window->mGameOption1->trigger();
        QVERIFY(!window->mGameOption1->isChecked());
        drag({4, 5}, {2, 3}, Qt::LeftButton);
        QCOMPARE(window->JumpCount(), 1);
        QVERIFY(board->GetLed(4, 5) && !board->GetLed(2, 3));
        window->mGameOption1->trigger();
        QVERIFY(window->mGameOption1->isChecked());
        drag({4, 5}, {2, 3}, Qt::LeftButton);
        QCOMPARE(window->JumpCount(), 2);
        QVERIFY(!board->GetLed(4, 5) && !board->GetLed(3, 4) && board->GetLed(2, 3));
        QVERIFY(dialogs->calls.isEmpty());
    }

    // Only diagonal jumps left with the option off: the game is not announced as ended.
    void onlyDiagonalJumpsLeftIsNoEnd() {
        setPicture(*board,
                   {"xx...xx", "xx...xx", "..#....", "....##.", ".......", "xx...xx", "xx...xx"});
        window->mGameOption1->trigger();
        drag({5, 3}, {3, 3}, Qt::LeftButton);
        QCOMPARE(window->JumpCount(), 1);
        QVERIFY(dialogs->calls.isEmpty());
        drag({2, 2}, {4, 4}, Qt::LeftButton);
        QCOMPARE(window->JumpCount(), 1);
        window->mGameOption1->trigger();
        drag({2, 2}, {4, 4}, Qt::LeftButton);
        QCOMPARE(window->JumpCount(), 2);
        QCOMPARE(dialogs->messages(), QStringList{"Es gibt keine weiteren Spielzüge!"});
    }

    void winningGame() {
        for (int i = 0; i < winningMoves.size(); ++i) {
            QVERIFY2(dialogs->calls.isEmpty(), qPrintable(QString::number(i)));
            drag(winningMoves[i].first, winningMoves[i].second, Qt::LeftButton);
            QCOMPARE(window->JumpCount(), i + 1);
        }
        QCOMPARE(pegCount(*board), 1);
        QVERIFY(board->GetLed(6, 3));
        QCOMPARE(dialogs->calls.size(), 1);
        QCOMPARE(dialogs->calls[0].kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(dialogs->calls[0].caption, QStringLiteral("pegjump"));
        QCOMPARE(dialogs->calls[0].text, QStringLiteral("Hurra! Sie haben es geschafft!"));
        QCOMPARE(dialogs->calls[0].buttons, platform::MessageButtons::Ok);
        everyDropPutsBack();
    }

    void stuckGame() {
        for (const Move& m : stuckMoves) {
            QVERIFY(dialogs->calls.isEmpty());
            drag(m.first, m.second, Qt::LeftButton);
        }
        QCOMPARE(window->JumpCount(), 16);
        QCOMPARE(pegCount(*board), 16);
        QCOMPARE(dialogs->messages(), QStringList{"Es gibt keine weiteren Spielzüge!"});
        QCOMPARE(dialogs->calls[0].caption, QStringLiteral("pegjump"));
        everyDropPutsBack();
    }

    void newGameMidGameKeepsTheOption() {
        drag({3, 1}, {3, 3}, Qt::LeftButton);
        drag({3, 4}, {3, 2}, Qt::LeftButton);
        window->mGameOption1->trigger();
        press(Qt::LeftButton, {2, 2});
        window->mGameNew->trigger();
        QCOMPARE(picture(*board), startPicture);
        QCOMPARE(window->JumpCount(), 0);
        QCOMPARE(window->Carried(), Cell{});
        QVERIFY(!window->mGameOption1->isChecked());
        // The peg lifted before "Neu" does not come back as an extra one on release.
        release(Qt::LeftButton, {2, 2});
        QCOMPARE(picture(*board), startPicture);
        QVERIFY(dialogs->calls.isEmpty());
    }

    void aboutAndExit() {
        window->mHelpAbout->trigger();
        QCOMPARE(dialogs->count(ScriptedDialogs::Kind::About), 1);
        QVERIFY(window->isVisible());
        window->mGameExit->trigger();
        QVERIFY(!window->isVisible());
        QCOMPARE(dialogs->calls.size(), 1);
    }

    void layout_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("outer");
        QTest::newRow("too small") << QSize(1500, 1500) << QSize(4000, 4500);
        QTest::newRow("the minimum") << QSize(4000, 4500) << QSize(4000, 4500);
        QTest::newRow("too low") << QSize(6100, 3000) << QSize(6100, 4500);
        QTest::newRow("large") << QSize(9100, 7600) << QSize(9100, 7600);
    }
    void layout() {
        QFETCH(QSize, asked);
        QFETCH(QSize, outer);
        platform::setOuterSizeTwips(window.get(), asked.width(), asked.height());
        QTRY_COMPARE(window->size(), QSize(platform::toPixels(outer.width() - 100),
                                           platform::toPixels(outer.height() - 500)));
        const double w = platform::outerWidthTwips(window.get());
        const double h = platform::outerHeightTwips(window.get());
        QCOMPARE(board->width(), platform::toPixels(w - 400));
        QCOMPARE(board->height(), platform::toPixels(h - 1100));
        QCOMPARE(board->pos(), QPoint(4, 4));
        QCOMPARE(window->lblHint->geometry(),
                 QRect(0, board->geometry().bottom() + 1, board->width(), platform::toPixels(255)));
    }

    void minimumGivesTheDesignedBoard() {
        platform::setOuterSizeTwips(window.get(), 4000, 4500);
        QTRY_COMPARE(board->width(), platform::toPixels(3600));
        QCOMPARE(board->height(), platform::toPixels(3400));
        QCOMPARE(window->lblHint->y(), board->y() + board->height());
        QCOMPARE(window->lblHint->width(), board->width());
    }

    void minimiseAndRestoreKeepTheLayout() {
        platform::setOuterSizeTwips(window.get(), 6100, 6500);
        QTRY_COMPARE(board->width(), platform::toPixels(5700));
        const QRect boardBefore = board->geometry();
        const QRect hintBefore = window->lblHint->geometry();
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        window->showNormal();
        QTRY_VERIFY(!window->isMinimized());
        QCOMPARE(board->geometry(), boardBefore);
        QCOMPARE(window->lblHint->geometry(), hintBefore);
    }

    void resizedWhileMinimisedIsLaidOutOnRestore() {
        using platform::toPixels;
        platform::setOuterSizeTwips(window.get(), 6100, 6500);
        QTRY_COMPARE(board->width(), toPixels(5700));
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        const QRect boardBefore = board->geometry();
        platform::setOuterSizeTwips(window.get(), 9100, 7600);
        QTRY_COMPARE(window->size(), QSize(toPixels(9000), toPixels(7100)));
        QCOMPARE(board->geometry(), boardBefore); // left alone while minimised
        window->showNormal();
        QTRY_VERIFY(!window->isMinimized());
        QCOMPARE(board->size(), QSize(toPixels(8700), toPixels(6500)));
        const QRect hint = window->lblHint->geometry();
        QCOMPARE(hint, QRect(0, board->geometry().bottom() + 1, board->width(), toPixels(255)));
        // The hint line lies inside the window, not cut off below it.
        QVERIFY(window->centralWidget()->rect().contains(hint));
    }

private:
    QPoint centre(Cell c) const { return board->LedRect(c.x, c.y).center(); }
    void press(Qt::MouseButton button, Cell c) { QTest::mousePress(board, button, {}, centre(c)); }
    void release(Qt::MouseButton button, Cell c) {
        QTest::mouseRelease(board, button, {}, centre(c));
    }
    void move(Cell c) { QTest::mouseMove(board, centre(c)); }
    void drag(Cell from, Cell to, Qt::MouseButton button) {
        press(button, from);
        move(to);
        release(button, to);
    }

    // Every peg can be lifted, and every drop on any cell puts it back.
    void everyDropPutsBack() {
        const QStringList before = picture(*board);
        const int jumps = window->JumpCount();
        const int messages = dialogs->calls.size();
        for (int x = 0; x < boardSize; ++x) {
            for (int y = 0; y < boardSize; ++y) {
                if (!board->GetLedVisible(x, y) || !board->GetLed(x, y)) {
                    continue;
                }
                for (int tx = 0; tx < boardSize; ++tx) {
                    for (int ty = 0; ty < boardSize; ++ty) {
                        press(Qt::LeftButton, {x, y});
                        QCOMPARE(board->MousePointer(), 99);
                        release(Qt::LeftButton, {tx, ty});
                    }
                }
            }
        }
        QCOMPARE(picture(*board), before);
        QCOMPARE(window->JumpCount(), jumps);
        QCOMPARE(dialogs->calls.size(), messages);
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<frmMain> window;
    usrGlimmra* board = nullptr;
};

QTEST_MAIN(TestPegjumpWindow)
#include "test_pegjump_window.moc"
