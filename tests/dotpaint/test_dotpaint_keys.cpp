// dotpaint without a mouse: real key events on the canvas and the palette paint, draw
// lines, write text and pick colours as the mouse buttons do.
#include "window_fixture.h"

#include "keyboard/led_cursor.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using dotpaint_test::Window;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

void keys(QWidget* widget, Qt::Key key, int times = 1, Qt::KeyboardModifiers mods = {}) {
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(widget, key, mods);
    }
}

constexpr platform::Color cyan = 0x00FFFF00;
constexpr platform::Color darkBlue = 0x00400000;
constexpr platform::Color lightGrey = 0x00E0E0E0;

} // namespace

class TestDotpaintKeys : public QObject {
    Q_OBJECT

private slots:
    void spacePaintsShiftSpaceClears() {
        Window w;
        usrGlimmra* canvas = w->usrGlimmra1;
        canvas->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->canvasCursor->Cell(), QPoint(60, 60));
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(canvas->GetLedBackColor(60, 60), cyan);
        QCOMPARE(canvas->GetLedBorderColor(60, 60), darkBlue);
        keys(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(canvas->GetLedBackColor(61, 60), lightGrey);
        QCOMPARE(canvas->GetLedBorderColor(61, 60), lightGrey);
        // Moving without Space paints nothing and shows the place.
        keys(canvas, Qt::Key_Down, 2);
        QCOMPARE(canvas->GetLedBackColor(61, 62), canvas->LedLoBackColor());
        QVERIFY(w.showsPosition(QStringLiteral("x= 61"), QStringLiteral("y= 62")));
    }

    void heldSpaceDrawsALine() {
        Window w;
        usrGlimmra* canvas = w->usrGlimmra1;
        canvas->setFocus(Qt::TabFocusReason);
        QTest::keyPress(canvas, Qt::Key_Space);
        keys(canvas, Qt::Key_Left, 2);
        keys(canvas, Qt::Key_Left, 3);
        QTest::keyRelease(canvas, Qt::Key_Space);
        keys(canvas, Qt::Key_Left, 2);
        for (int x = 55; x <= 60; ++x) {
            QCOMPARE(canvas->GetLedBackColor(x, 60), cyan);
        }
        QCOMPARE(canvas->GetLedBackColor(54, 60), canvas->LedLoBackColor());
        QCOMPARE(canvas->GetLedBackColor(53, 60), canvas->LedLoBackColor());
    }

    void textToolAsksForTheText() {
        Window w;
        usrGlimmra* canvas = w->usrGlimmra1;
        w.tool(1);
        canvas->setFocus(Qt::TabFocusReason);
        w.dialogs.inputAnswers.push_back(QStringLiteral("A"));
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(w.dialogs.count(Kind::Input), 1);
        QCOMPARE(canvas->TextLines(), QStringList{QStringLiteral("A")});
        QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
    }

    void paletteKeysPickAsTheButtons() {
        Window w;
        usrGlimmra* palette = w->usrGlimmra4;
        palette->setFocus(Qt::TabFocusReason);
        // Red: column 0, row 5; the label follows the cursor as it follows the pointer.
        keys(palette, Qt::Key_Down, 5);
        QCOMPARE(w->lblColorValue->text(), QStringLiteral("0000FF"));
        QTest::keyClick(palette, Qt::Key_Space);
        QCOMPARE(w->shBackColor->FillColor(), 0x000000FFu);
        QCOMPARE(w->usrGlimmra1->LedHighBackColor(), 0x000000FFu);
        // Blue: column 5, row 0, as the right button.
        keys(palette, Qt::Key_Up, 5);
        keys(palette, Qt::Key_Right, 5);
        QTest::keyClick(palette, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(w->shBorderColor->FillColor(), 0x00FF0000u);
        QCOMPARE(w->usrGlimmra1->LedHighBorderColor(), 0x00FF0000u);
        // White: column 35, row 5, as a click with Shift.
        keys(palette, Qt::Key_Right, 40);
        keys(palette, Qt::Key_Down, 9);
        QCOMPARE(w->paletteCursor->Cell(), QPoint(35, 5));
        QTest::keyClick(palette, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(w->shFrameColor->FillColor(), 0x00FFFFFFu);
        QCOMPARE(w->shBackColor->FillColor(), 0x000000FFu);
    }

    void tabReachesCanvasToolsAndPalette() {
        Window w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w->usrGlimmra1->setFocus(Qt::TabFocusReason);
        QList<QWidget*> order;
        for (int i = 0; i < 11; ++i) {
            order << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QList<QWidget*> expected{w->usrGlimmra1};
        for (QPushButton* b : w->cmdTools) {
            expected << b;
        }
        expected << w->chkDH << w->chkDW << w->usrGlimmra4;
        QCOMPARE(order, expected);
        QCOMPARE(QApplication::focusWidget(), w->usrGlimmra1);
    }

    // What a reader hears: the canvas offers only the LED under the frame, with its
    // place and colour; a palette colour says what it was picked for.
    void aReaderHearsWhereAndWhat() {
        Window w;
        usrGlimmra* canvas = w->usrGlimmra1;
        canvas->setFocus(Qt::TabFocusReason);
        const auto cellName = [](usrGlimmra* widget) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
            return a->childCount() == 1 ? a->child(0)->text(QAccessible::Name) : QString();
        };
        keys(canvas, Qt::Key_Right, 2);
        keys(canvas, Qt::Key_Down);
        const QColor face = w->palette().color(QPalette::Button);
        QCOMPARE(cellName(canvas), QStringLiteral("x 62, y 61, Rot %1 Grün %2 Blau %3")
                                       .arg(face.red())
                                       .arg(face.green())
                                       .arg(face.blue()));
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(cellName(canvas), QStringLiteral("x 62, y 61, Rot 0 Grün 255 Blau 255"));

        usrGlimmra* palette = w->usrGlimmra4;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(palette);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
        QCOMPARE(cell->role(), QAccessible::Button);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Rot 51, Grün 0, Blau 0"));
        palette->setFocus(Qt::TabFocusReason);
        keys(palette, Qt::Key_Down);
        QTest::keyClick(palette, Qt::Key_Space);
        QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name),
                 QStringLiteral("Innenfarbe: Rot 51, Grün 0, Blau 0"));
        QTest::keyClick(palette, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name),
                 QStringLiteral("Innenfarbe, Hintergrundfarbe: Rot 51, Grün 0, Blau 0"));
        QVERIFY(table->text(QAccessible::Description).contains(QStringLiteral("Leertaste")));
    }
};

QTEST_MAIN(TestDotpaintKeys)
#include "test_dotpaint_keys.moc"
