// The main window's editing: the grid and its buttons, the character shown, and the
// keys the form sees before its controls.
#include "frmMain.h"

#include "frmTest.h"
#include "glyph_logic.h"
#include "grid_cells.h"
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

namespace glyphforge {

// --- editing grid -----------------------------------------------------------------------

void frmMain::usrGlimmra1_MouseDown(int /*Button*/, int /*Shift*/, float X, float Y) {
    PaintState_ = usrGlimmra1->ToggleLed(floorToLed(X), floorToLed(Y));
    PressColumn_ = roundToInt16(X);
    PressRow_ = roundToInt16(Y);
    cmdChange->setFocus();
}

void frmMain::usrGlimmra1_MouseMove(int Button, int /*Shift*/, float X, float Y) {
    lblHint->setText(hintText(X, Y));
    if (Button == 1 && (float(PressColumn_) != X || float(PressRow_) != Y)) {
        usrGlimmra1->SetLed(floorToLed(X), floorToLed(Y), PaintState_);
    }
}

void frmMain::cmdChange_Click() {
    const glimmra::Glyph g = encodeGrid(*usrGlimmra1);
    usrGlimmra1->DefineChar(HScroll1->value(), g[0], g[1], g[2], g[3], g[4], g[5]);
    Test().usrGlimmra1->DefineChar(HScroll1->value(), g[0], g[1], g[2], g[3], g[4], g[5]);
    Test().RefreshText();
    CharsetChanged_ = true;
    HScroll1->setFocus();
}

void frmMain::cmdClear_Click() {
    usrGlimmra1->Clear();
    CharsetChanged_ = true;
    cmdChange->setFocus();
}

void frmMain::cmdReset_Click() {
    usrGlimmra1->PrintChar(0, 0, HScroll1->value());
}

void frmMain::cmdRotate_Click(int Index) {
    switch (Index) {
    case 0:
        usrGlimmra1->RotateUp();
        break;
    case 1:
        usrGlimmra1->RotateRight();
        break;
    case 2:
        usrGlimmra1->RotateDown();
        break;
    case 3:
        usrGlimmra1->RotateLeft();
        break;
    default:
        break;
    }
}

void frmMain::cmdCopy_Click() {
    copyGrid(*usrGlimmra1, *usrGlimmra2);
}

void frmMain::cmdPaste_Click() {
    copyGrid(*usrGlimmra2, *usrGlimmra1);
}

// --- character navigation ---------------------------------------------------------------

void frmMain::HScroll1_Change() {
    HScroll1_Scroll();
}

void frmMain::HScroll1_Scroll() {
    const int v = HScroll1->value();
    lblCharInfo->setText(charInfoText(v));
    lblChar->setText(charText(v));
    usrGlimmra1->PrintChar(0, 0, v);
    if (usrGlimmra1->accessibleDescription() != EditedCodeText(v)) {
        usrGlimmra1->setAccessibleDescription(EditedCodeText(v));
    }
}

void frmMain::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii >= 0 && KeyAscii <= 255) {
        HScroll1->setValue(KeyAscii);
    }
}

bool frmMain::typedOnEditor(QObject* watched) const {
    // A key the focused control ignores travels on to its parents; the form sees it only
    // once, at the widget it was sent to. Keys that open, walk or leave a menu go to the
    // menu bar or an open menu and type nothing.
    const QWidget* target = focusWidget() ? focusWidget() : this;
    return watched == target && !QApplication::activePopupWidget() &&
           !qobject_cast<const QMenuBar*>(watched) && !qobject_cast<const QMenu*>(watched);
}

void frmMain::typeCharacters(const QString& text) {
    // Each character counts as typed on its own, as when a composed sequence yields two.
    for (const QChar ch : text) {
        if (const std::optional<int> code = keyAsciiCode(QString(ch))) {
            int KeyAscii = *code;
            Form_KeyPress(KeyAscii);
        }
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves the focus and Alt with a key is a menu key; Delete carries a control
        // character here but types none.
        const bool typed = key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
                           key->key() != Qt::Key_Delete && !(key->modifiers() & Qt::AltModifier) &&
                           !togglesOnGrid(watched, key);
        if (typed && typedOnEditor(watched)) {
            typeCharacters(key->text());
        }
        if (watched == HScroll1 && scrollBarArrow(key)) {
            return true;
        }
    } else if (event->type() == QEvent::InputMethod) {
        // Dead keys and other composed input arrive as the input method's text.
        if (typedOnEditor(watched)) {
            typeCharacters(static_cast<QInputMethodEvent*>(event)->commitString());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::togglesOnGrid(const QObject* watched, const QKeyEvent* key) const {
    // On the focused grid Space and Return toggle the LED under the frame, as on a check
    // box; they choose no code there.
    const int k = key->key();
    return watched == usrGlimmra1 && usrGlimmra1->hasFocus() &&
           (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter);
}

bool frmMain::scrollBarArrow(const QKeyEvent* key) {
    // Qt's scroll bar inverts its keys so that Up and PageUp go towards the minimum; on a
    // horizontal bar that turns Left and Right round. Left lowers the code, Right raises it.
    if (key->key() == Qt::Key_Left) {
        HScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    if (key->key() == Qt::Key_Right) {
        HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    return false;
}

} // namespace glyphforge
