// The editor without a mouse: Tab reaches the editing grid, the arrows move its frame,
// Space and Return toggle the LED under it there and nowhere else, the buttons have
// access keys, and a reader can toggle a cell.
#include "glyphforge/glyph_logic.h"
#include "glyphforge_fixture.h"
#include "keyboard/led_cursor.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace fixture;
using glyphforge::encodeGrid;

namespace {

// The editor shown and active, as keys need it.
glyphforge::frmMain& shown(EditorFixture& f) {
    glyphforge::frmMain& w = f.open();
    w.show();
    [&] { QVERIFY(QTest::qWaitForWindowActive(&w)); }();
    return w;
}

} // namespace

class TestGlyphforgeKeys : public QObject {
    Q_OBJECT

private slots:
    void tabReachesTheGridAfterTheScrollBar() {
        EditorFixture f;
        glyphforge::frmMain& w = shown(f);
        // The window's first focus is where it was, on the first arrow button.
        QCOMPARE(QApplication::focusWidget(), w.cmdRotate[0]);
        w.HScroll1->setFocus();
        QTest::keyClick(w.HScroll1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.usrGlimmra1);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.cmdRotate[0]);
    }

    void keysOnTheGrid_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void keysOnTheGrid() {
        QFETCH(int, key);
        EditorFixture f;
        glyphforge::frmMain& w = shown(f);
        w.usrGlimmra1->Clear();
        w.usrGlimmra1->setFocus(Qt::TabFocusReason);
        QVERIFY(w.gridCursor->isVisible());
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Right);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Right);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Down);
        QCOMPARE(w.gridCursor->Cell(), QPoint(2, 1));
        QTest::keyClick(w.usrGlimmra1, Qt::Key(key));
        // The LED under the frame, and no code chosen.
        QCOMPARE(encodeGrid(*w.usrGlimmra1), (glimmra::Glyph{0, 0, 2, 0, 0, 0}));
        QCOMPARE(w.HScroll1->value(), 65);
        QTest::keyClick(w.usrGlimmra1, Qt::Key(key));
        QCOMPARE(encodeGrid(*w.usrGlimmra1), (glimmra::Glyph{0, 0, 0, 0, 0, 0}));
        // Any other typed character still chooses its code there.
        QTest::keyClick(w.usrGlimmra1, Qt::Key_X);
        QCOMPARE(w.HScroll1->value(), int('x'));
    }

    void spaceElsewhereStillChoosesTheCode() {
        EditorFixture f;
        glyphforge::frmMain& w = shown(f);
        w.HScroll1->setFocus();
        const glimmra::Glyph before = encodeGrid(*w.usrGlimmra1);
        QTest::keyClick(w.HScroll1, Qt::Key_Space);
        QCOMPARE(w.HScroll1->value(), 32);
        QVERIFY(encodeGrid(*w.usrGlimmra1) != before || before == glimmra::Glyph{});
    }

    void accessKeys_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("Ändern") << "change" << int(Qt::Key_N);
        QTest::newRow("CLS") << "clear" << int(Qt::Key_C);
        QTest::newRow("Reset") << "reset" << int(Qt::Key_R);
        QTest::newRow("->") << "copy" << int(Qt::Key_K);
        QTest::newRow("<-") << "paste" << int(Qt::Key_E);
        QTest::newRow("up") << "up" << int(Qt::Key_Up);
        QTest::newRow("right") << "right" << int(Qt::Key_Right);
        QTest::newRow("down") << "down" << int(Qt::Key_Down);
        QTest::newRow("left") << "left" << int(Qt::Key_Left);
    }
    void accessKeys() {
        QFETCH(QString, button);
        QFETCH(int, key);
        EditorFixture f;
        glyphforge::frmMain& w = shown(f);
        const std::map<QString, QPushButton*> buttons = {
            {"change", w.cmdChange},   {"clear", w.cmdClear},    {"reset", w.cmdReset},
            {"copy", w.cmdCopy},       {"paste", w.cmdPaste},    {"up", w.cmdRotate[0]},
            {"right", w.cmdRotate[1]}, {"down", w.cmdRotate[2]}, {"left", w.cmdRotate[3]}};
        QSignalSpy clicked(buttons.at(button), &QPushButton::clicked);
        // From the grid and from the scroll bar, whose arrows are its own without Alt.
        for (QWidget* focus :
             {static_cast<QWidget*>(w.usrGlimmra1), static_cast<QWidget*>(w.HScroll1)}) {
            w.HScroll1->setValue(65);
            focus->setFocus(Qt::TabFocusReason);
            const int before = clicked.count();
            QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
            // An access key presses the button for a moment, as a click does.
            QTRY_COMPARE(clicked.count(), before + 1);
            QCOMPARE(w.HScroll1->value(), 65);
        }
    }

    void aGlyphDrawnByKeysIsStored() {
        EditorFixture f;
        glyphforge::frmMain& w = shown(f);
        w.usrGlimmra1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(encodeGrid(*w.usrGlimmra1), glimmra::Glyph{});
        QTRY_COMPARE(QApplication::focusWidget(), w.cmdChange);
        w.usrGlimmra1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Right);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Space);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Down);
        QTest::keyClick(w.usrGlimmra1, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), w.HScroll1);
        w.usrGlimmra1->Clear();
        w.cmdReset->click();
        QCOMPARE(encodeGrid(*w.usrGlimmra1), (glimmra::Glyph{0, 3, 0, 0, 0, 0}));
    }

    void theLabelsAreNamedByTheirValues() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.HScroll1->setValue(67);
        const auto name = [](QWidget* label) {
            return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        };
        QCOMPARE(name(w.lblChar), QStringLiteral("C"));
        QCOMPARE(name(w.lblCharInfo), QStringLiteral("67 (h43)"));
    }

    void aReaderTogglesACell() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.usrGlimmra1->Clear();
        w.usrGlimmra2->Clear();
        for (usrGlimmra* grid : {w.usrGlimmra1, w.usrGlimmra2}) {
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
            QAccessibleInterface* cell = table->tableInterface()->cellAt(4, 3);
            QVERIFY(cell && cell->actionInterface());
            QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Spalte 4, Zeile 5, aus"));
            cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
        // Only the editing grid; the scratch grid only shows.
        QVERIFY(w.usrGlimmra1->GetLed(3, 4));
        QVERIFY(!w.usrGlimmra2->GetLed(3, 4));
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(w.usrGlimmra1)->tableInterface()->cellAt(4, 3);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Spalte 4, Zeile 5, an"));
    }
};

QTEST_MAIN(TestGlyphforgeKeys)
#include "test_glyphforge_keys.moc"
