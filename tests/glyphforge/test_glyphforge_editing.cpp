// The editing grid: the mouse through real events, the store, clear, reset, rotate,
// copy and paste buttons.
#include "glyphforge/glyph_logic.h"
#include "glyphforge_fixture.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace fixture;
using glyphforge::encodeGrid;

Q_DECLARE_METATYPE(glimmra::Glyph)

namespace {

glimmra::Glyph glyphOf(std::initializer_list<QPoint> lit) {
    usrGlimmra grid;
    for (const QPoint& p : lit) {
        grid.SetLed(p.x(), p.y(), true);
    }
    return glyphforge::encodeGrid(grid);
}

void drawGlyph(usrGlimmra* grid, const glimmra::Glyph& g) {
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 8; ++y) {
            grid->SetLed(x, y, (g[static_cast<std::size_t>(x)] >> y) & 1);
        }
    }
}

// LEDs (0,0), (1,1), (5,1), (2,6) and (4,7): no symmetry that a mix-up of rows,
// columns or bit order would keep.
constexpr glimmra::Glyph pattern{1, 2, 64, 0, 128, 2};

} // namespace

class TestGlyphforgeEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void pressAndDrag_data() {
        QTest::addColumn<bool>("startLit");
        QTest::addColumn<int>("pressButton");
        QTest::addColumn<int>("dragButtons");
        QTest::addColumn<bool>("pressedState");
        QTest::addColumn<bool>("dragPaints");
        const int left = Qt::LeftButton, right = Qt::RightButton;
        QTest::newRow("left on unlit draws") << false << left << left << true << true;
        QTest::newRow("left on lit erases") << true << left << left << false << true;
        QTest::newRow("right press toggles, right drag paints nothing")
            << false << right << right << true << false;
        QTest::newRow("right press on lit toggles off") << true << right << right << false << false;
        QTest::newRow("both buttons paint nothing")
            << false << left << (left | right) << true << false;
    }

    void pressAndDrag() {
        QFETCH(bool, startLit);
        QFETCH(int, pressButton);
        QFETCH(int, dragButtons);
        QFETCH(bool, pressedState);
        QFETCH(bool, dragPaints);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        usrGlimmra* grid = w.usrGlimmra1;
        grid->SetAllLeds(startLit);

        const auto button = Qt::MouseButton(pressButton);
        pressAt(grid, 1, 2, button);
        QCOMPARE(grid->GetLed(1, 2), pressedState);
        QCOMPARE(w.PaintState(), pressedState);
        QCOMPARE(w.PressColumn(), 1);
        QCOMPARE(w.PressRow(), 2);
        QCOMPARE(w.focusWidget(), w.cmdChange);

        // Along the row, down a column and back onto the pressed LED, which must keep
        // its state rather than toggle again.
        const QList<QPoint> path{{2, 2}, {3, 2}, {3, 3}, {3, 4}, {2, 3}, {1, 2}};
        for (const QPoint& p : path) {
            moveTo(grid, p.x(), p.y(), Qt::MouseButtons(dragButtons));
        }
        releaseAt(grid, 1, 2, button);

        const bool passed = dragPaints ? pressedState : startLit;
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 8; ++y) {
                const QPoint p(x, y);
                const bool expected =
                    p == QPoint(1, 2) ? pressedState : (path.contains(p) ? passed : startLit);
                QVERIFY2(grid->GetLed(x, y) == expected,
                         qPrintable(QStringLiteral("LED %1,%2").arg(x).arg(y)));
            }
        }
        // Only a press changes what a drag paints with.
        QCOMPARE(w.PaintState(), pressedState);
        QCOMPARE(w.lblHint->text(), QStringLiteral("Spalte=1   Zeile=2"));
    }

    void moveWithoutButtonOnlyShowsThePosition() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        usrGlimmra* grid = w.usrGlimmra1;
        pressAt(grid, 0, 0, Qt::LeftButton);
        releaseAt(grid, 0, 0, Qt::LeftButton);
        const glimmra::Glyph before = encodeGrid(*grid);
        moveTo(grid, 4, 6, Qt::NoButton);
        QCOMPARE(w.lblHint->text(), QStringLiteral("Spalte=4   Zeile=6"));
        moveTo(grid, 3, 1, Qt::NoButton);
        QCOMPARE(w.lblHint->text(), QStringLiteral("Spalte=3   Zeile=1"));
        QCOMPARE(encodeGrid(*grid), before);
        QCOMPARE(w.PressColumn(), 0);
        QCOMPARE(w.PressRow(), 0);
    }

    void dragOffTheGridPaintsNothingThere() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        usrGlimmra* grid = w.usrGlimmra1;
        grid->Clear();
        pressAt(grid, 5, 0, Qt::LeftButton);
        sendMouse(grid, QEvent::MouseMove, QPoint(grid->width() + 30, 2), Qt::NoButton,
                  Qt::LeftButton);
        QCOMPARE(w.lblHint->text().left(7), QStringLiteral("Spalte="));
        QCOMPARE(encodeGrid(*grid), glyphOf({{5, 0}}));
    }

    void changeStoresTheGridInBothWidgets_data() {
        QTest::addColumn<glimmra::Glyph>("glyph");
        QTest::newRow("pattern") << pattern;
        QTest::newRow("empty") << glimmra::Glyph{0, 0, 0, 0, 0, 0};
        QTest::newRow("full") << glimmra::Glyph{255, 255, 255, 255, 255, 255};
    }

    void changeStoresTheGridInBothWidgets() {
        QFETCH(glimmra::Glyph, glyph);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.HScroll1->setValue(200);
        drawGlyph(w.usrGlimmra1, glyph);
        QTest::mouseClick(w.cmdChange, Qt::LeftButton);
        QCOMPARE(w.usrGlimmra1->GetChar(200), glyph);
        QVERIFY(w.loadedTest());
        QCOMPARE(w.loadedTest()->usrGlimmra1->GetChar(200), glyph);
        QCOMPARE(w.usrGlimmra1->GetChar(65), glimmra::Charset::builtin().glyph(65));
        QVERIFY(w.CharsetChanged());
        QCOMPARE(w.focusWidget(), w.HScroll1);
        // The file is written only by a save.
        QVERIFY(!QFile::exists(QStringLiteral("QXCharSet.txt")));
    }

    void changeThenResetShowsTheSamePattern() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        drawGlyph(w.usrGlimmra1, pattern);
        QTest::mouseClick(w.cmdChange, Qt::LeftButton);
        w.usrGlimmra1->SetAllLeds(true);
        QTest::mouseClick(w.cmdReset, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), pattern);
    }

    void clearThenResetBringsTheStoredGlyphBack() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        const glimmra::Glyph stored = glimmra::Charset::builtin().glyph(65);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), stored);
        QVERIFY(!w.CharsetChanged());

        QTest::mouseClick(w.cmdClear, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), glimmra::Glyph{});
        QCOMPARE(w.usrGlimmra1->GetChar(65), stored);
        QVERIFY(w.CharsetChanged());
        QCOMPARE(w.focusWidget(), w.cmdChange);

        QTest::mouseClick(w.cmdReset, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), stored);
        QVERIFY(w.CharsetChanged());
    }

    void copyThenPasteLeavesTheGrid() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        drawGlyph(w.usrGlimmra1, pattern);
        w.usrGlimmra2->SetAllLeds(true);
        QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra2), pattern);
        QTest::mouseClick(w.cmdPaste, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), pattern);
        QVERIFY(!w.CharsetChanged());
    }

    void pasteAfterAChangeOfCode() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        drawGlyph(w.usrGlimmra1, pattern);
        QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
        w.HScroll1->setValue(66);
        // The unstored drawing gave way to the stored B.
        QCOMPARE(encodeGrid(*w.usrGlimmra1), glimmra::Charset::builtin().glyph(66));
        QTest::mouseClick(w.cmdPaste, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), pattern);
        QTest::mouseClick(w.cmdChange, Qt::LeftButton);
        QCOMPARE(w.usrGlimmra1->GetChar(66), pattern);
        QCOMPARE(w.usrGlimmra1->GetChar(65), glimmra::Charset::builtin().glyph(65));
    }

    void rotate_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("up") << 0 << QStringLiteral("\u21E7") << QPoint(2, 2);
        QTest::newRow("right") << 1 << QStringLiteral("\u21E8") << QPoint(3, 3);
        QTest::newRow("down") << 2 << QStringLiteral("\u21E9") << QPoint(2, 4);
        QTest::newRow("left") << 3 << QStringLiteral("\u21E6") << QPoint(1, 3);
    }

    void rotate() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QPoint, moved);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.usrGlimmra1->Clear();
        w.usrGlimmra1->SetLed(2, 3, true);
        QPushButton* button = w.cmdRotate[static_cast<std::size_t>(index)];
        QCOMPARE(button->text(), caption);
        // The caption is the font the system matched: the outlined arrows at 8.25 pt.
        const QFontInfo font(button->font());
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font.pointSizeF(), 8.25);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), glyphOf({moved}));
        QVERIFY(!w.CharsetChanged());
    }

    void rotateButtonsReadUpLeftRightDown() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        QVERIFY(w.cmdRotate[0]->y() < w.cmdRotate[3]->y());
        QVERIFY(w.cmdRotate[3]->y() < w.cmdRotate[1]->y());
        QVERIFY(w.cmdRotate[1]->y() < w.cmdRotate[2]->y());
        const glimmra::Glyph before = encodeGrid(*w.usrGlimmra1);
        w.cmdRotate_Click(4);
        w.cmdRotate_Click(-1);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), before);
    }
};

QTEST_MAIN(TestGlyphforgeEditing)
#include "test_glyphforge_editing.moc"
