// pegjump without a mouse: real key events on the board's widget move the cursor, lift,
// drop and put back, under the same rules and with the same end as the mouse.
#include "board_fixture.h"
#include "pegjump/frmMain.h"

#include "keyboard/led_cursor.h"
#include "scripted_dialogs.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QtTest>

using namespace pegjump;
using namespace pegjump_test;
using testsupport::ScriptedDialogs;

class TestPegjumpKeys : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dialogs = std::make_unique<ScriptedDialogs>();
        window = std::make_unique<frmMain>(*dialogs);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        board = window->usrGlimmra1;
        board->setFocus(Qt::TabFocusReason);
        QVERIFY(board->hasFocus());
    }
    void cleanup() {
        window.reset();
        dialogs.reset();
    }

    void cursorStaysOnPlayingCells_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("starts in the centre") << QList<int>{} << QPoint(3, 3);
        QTest::newRow("up to the edge")
            << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << QPoint(3, 0);
        QTest::newRow("a cut corner beside it: stays")
            << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}
            << QPoint(2, 0);
        QTest::newRow("along the middle row to its end")
            << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << QPoint(0, 3);
        QTest::newRow("from the arm's end down into a corner: stays")
            << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down}
            << QPoint(0, 4);
    }
    void cursorStaysOnPlayingCells() {
        QFETCH(QList<int>, keys);
        QFETCH(QPoint, cell);
        for (int key : keys) {
            QTest::keyClick(board, static_cast<Qt::Key>(key));
        }
        QCOMPARE(window->cursor->Cell(), cell);
        // The hint line follows the cursor as it follows the pointer.
        if (!keys.isEmpty()) {
            QVERIFY(window->lblHint->text().startsWith(
                QStringLiteral("Spalte=%1   Zeile=%2").arg(cell.x()).arg(cell.y())));
        }
    }

    void liftDropAndPutBack() {
        // Space on the empty centre lifts nothing.
        QTest::keyClick(board, Qt::Key_Space);
        QCOMPARE(window->Carried(), Cell{});
        QCOMPARE(picture(*board), startPicture);
        // Lifted and put back with Escape: nothing counted.
        QTest::keyClick(board, Qt::Key_Up);
        QTest::keyClick(board, Qt::Key_Space);
        QCOMPARE(window->Carried(), (Cell{3, 2}));
        QVERIFY(!board->GetLed(3, 2));
        QTest::keyClick(board, Qt::Key_Escape);
        QCOMPARE(window->Carried(), Cell{});
        QCOMPARE(picture(*board), startPicture);
        // Dropped one cell away: illegal, back in its hole.
        QTest::keyClick(board, Qt::Key_Return);
        QTest::keyClick(board, Qt::Key_Down);
        QTest::keyClick(board, Qt::Key_Return);
        QCOMPARE(picture(*board), startPicture);
        QCOMPARE(window->JumpCount(), 0);
        // A jump: (3, 1) over (3, 2) into the centre.
        QTest::keyClick(board, Qt::Key_Up);
        QTest::keyClick(board, Qt::Key_Up);
        QTest::keyClick(board, Qt::Key_Space);
        QTest::keyClick(board, Qt::Key_Down);
        QTest::keyClick(board, Qt::Key_Down);
        QTest::keyClick(board, Qt::Key_Space);
        QCOMPARE(window->JumpCount(), 1);
        QCOMPARE(pegCount(*board), 31);
        QVERIFY(board->GetLed(3, 3) && !board->GetLed(3, 2) && !board->GetLed(3, 1));
    }

    void aHeldKeyLiftsOnce() {
        QTest::keyClick(board, Qt::Key_Up);
        QTest::keyPress(board, Qt::Key_Space);
        // A held key repeats as a release and a press, both marked as repeats.
        for (int i = 0; i < 3; ++i) {
            for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                QKeyEvent repeat(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
                QApplication::sendEvent(board, &repeat);
            }
        }
        QTest::keyRelease(board, Qt::Key_Space);
        QCOMPARE(window->Carried(), (Cell{3, 2}));
    }

    void diagonalOnlyWithTheOption() {
        // Two pegs, one jump left: (4, 4) over (3, 3) into (2, 2), a diagonal one.
        setPicture(*board,
                   {"--...--", "--...--", ".......", "...#...", "....#..", "--...--", "--...--"});
        window->mGameOption1->setChecked(false);
        const QList<int> lift = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space};
        const QList<int> drop = {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space};
        keys(lift);
        keys(drop);
        QCOMPARE(window->JumpCount(), 0);
        QVERIFY(board->GetLed(4, 4) && board->GetLed(3, 3));
        QVERIFY(dialogs->calls.isEmpty());
        window->mGameOption1->setChecked(true);
        keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space});
        keys(drop);
        QCOMPARE(window->JumpCount(), 1);
        QCOMPARE(picture(*board).join(u'/'), QStringLiteral("--...--/--...--/..#..../......./"
                                                            "......./--...--/--...--"));
        // The end as with the mouse: no jump left, and not the 31 of a won game.
        QCOMPARE(dialogs->messages(), QStringList{"Es gibt keine weiteren Spielzüge!"});
    }

    // A reader hears the cell under the cursor counted from 1, and the hint line by
    // what it shows.
    void aReaderCountsFromOne() {
        keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
        QCOMPARE(table->tableInterface()->cellAt(0, 3)->text(QAccessible::Name),
                 QStringLiteral("Stift, Spalte 4, Zeile 1"));
        QAccessibleInterface* hint = QAccessible::queryAccessibleInterface(window->lblHint);
        QCOMPARE(hint->text(QAccessible::Name), window->lblHint->text());
        QVERIFY(!window->lblHint->text().isEmpty());
    }

    void cursorShowsOnlyWithTheFocus() {
        QVERIFY(window->cursor->isVisible());
        board->clearFocus();
        QVERIFY(!window->cursor->isVisible());
        board->setFocus(Qt::TabFocusReason);
        QVERIFY(window->cursor->isVisible());
        // A mouse user does not see it until a key is pressed again.
        QTest::mouseClick(board, Qt::LeftButton, {}, board->LedRect(3, 1).center());
        QVERIFY(!window->cursor->isVisible());
        QTest::keyClick(board, Qt::Key_Left);
        QVERIFY(window->cursor->isVisible());
    }

private:
    void keys(const QList<int>& list) {
        for (int key : list) {
            QTest::keyClick(board, static_cast<Qt::Key>(key));
        }
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<frmMain> window;
    usrGlimmra* board = nullptr;
};

QTEST_MAIN(TestPegjumpKeys)
#include "test_pegjump_keys.moc"
