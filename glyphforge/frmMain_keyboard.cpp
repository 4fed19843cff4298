// Without a mouse: the frame on the editing grid, the buttons' access keys and the
// focus the scroll bar shows.
#include "frmMain.h"

#include "keyboard/focus_frame.h"
#include "keyboard/led_cursor.h"
#include <Glimmra/usrGlimmra.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QPushButton>
#include <QScrollBar>

namespace glyphforge {

void frmMain::createKeyboard() {
    // Tab reaches the grid after the scroll bar (in the circle of Tab it already stands
    // there); the window's first focus stays where it was, on the first arrow. The
    // arrows move the frame, Space or Return toggle its LED.
    gridCursor = new keyboard::LedCursor(*usrGlimmra1);
    cmdRotate[0]->setFocus();
    connect(gridCursor, &keyboard::LedCursor::Moved, this, &frmMain::gridCursor_Moved);
    connect(gridCursor, &keyboard::LedCursor::Entered, this, &frmMain::gridCursor_Moved);
    connect(gridCursor, &keyboard::LedCursor::Activated, this, [this] { gridCursor_Activated(); });

    // Alt with a letter of the caption or of what the button does, or with the arrow;
    // the key preview leaves keys with Alt alone, so none of them chooses a code.
    const std::array<QKeySequence, 4> rotate = {
        QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::ALT | Qt::Key_Right),
        QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::ALT | Qt::Key_Left)};
    for (std::size_t i = 0; i < rotate.size(); ++i) {
        cmdRotate[i]->setShortcut(rotate[i]);
    }
    cmdCopy->setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
    cmdPaste->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    cmdChange->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    cmdClear->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    cmdReset->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));

    // The style draws no focus on a scroll bar.
    new keyboard::FocusFrame(*HScroll1);
}

void frmMain::gridCursor_Moved(QPoint cell) {
    glimmra::NotifyAccessibleCellFocus(*usrGlimmra1, cell.y(), cell.x());
}

void frmMain::gridCursor_Activated() {
    const QPoint cell = gridCursor->Cell();
    usrGlimmra1->ToggleLed(cell.x(), cell.y());
    // Heard with its new state: "Spalte 3, Zeile 5, an".
    glimmra::NotifyAccessibleCellFocus(*usrGlimmra1, cell.y(), cell.x());
}

} // namespace glyphforge
