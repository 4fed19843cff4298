// Without a mouse: the cursors on the canvas and the palette, and the names a screen
// reader gives the controls.
#include "frmMain.h"

#include "palette_cells.h"

#include <Glimmra/usrGlimmra_accessible.h>
#include "keyboard/led_cursor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace dotpaint {

void frmMain::createKeyboard() {
    // On the canvas Space is the left button and Shift+Space the right one, pressed on
    // the cursor's LED; moving while Space is held drags, so it paints a line.
    canvasCursor = new keyboard::LedCursor(*usrGlimmra1);
    canvasCursor->SetCell({usrGlimmra1->Columns() / 2, usrGlimmra1->Rows() / 2});
    connect(canvasCursor, &keyboard::LedCursor::Moved, this, &frmMain::canvasCursor_Moved);
    connect(canvasCursor, &keyboard::LedCursor::Activated, this, &frmMain::canvasCursor_Activated);
    connect(canvasCursor, &keyboard::LedCursor::Released, this, [this] { keyButton_ = 0; });

    // On the palette Space picks as the left button, Shift+Space as the right one and
    // Ctrl+Space as a click with Shift, the background colour.
    paletteCursor = new keyboard::LedCursor(*usrGlimmra4);
    connect(paletteCursor, &keyboard::LedCursor::Moved, this, &frmMain::paletteCursor_Moved);
    connect(paletteCursor, &keyboard::LedCursor::Activated, this,
            &frmMain::paletteCursor_Activated);
}

void frmMain::canvasCursor_Moved(QPoint cell) {
    usrGlimmra1_MouseMove(keyButton_, 0, static_cast<float>(cell.x()),
                          static_cast<float>(cell.y()));
}

void frmMain::canvasCursor_Activated(int shift) {
    keyButton_ = (shift & 1) ? 2 : 1;
    const QPoint cell = canvasCursor->Cell();
    usrGlimmra1_MouseDown(keyButton_, 0, static_cast<float>(cell.x()),
                          static_cast<float>(cell.y()));
}

void frmMain::paletteCursor_Moved(QPoint cell) {
    usrGlimmra4_MouseMove(0, 0, static_cast<float>(cell.x()), static_cast<float>(cell.y()));
    glimmra::NotifyAccessibleCellFocus(*usrGlimmra4, cell.y(), cell.x());
}

void frmMain::paletteCursor_Activated(int shift) {
    const QPoint cell = paletteCursor->Cell();
    const auto x = static_cast<float>(cell.x());
    const auto y = static_cast<float>(cell.y());
    if (shift == 2) {
        usrGlimmra4_MouseDown(1, 1, x, y);
    } else {
        usrGlimmra4_MouseDown((shift & 1) ? 2 : 1, 0, x, y);
    }
}

void frmMain::nameControls() {
    const std::array<QString, 7> names = {QStringLiteral("Zeichnen"),
                                          QStringLiteral("Text schreiben"),
                                          QStringLiteral("Zeichenfläche löschen"),
                                          QStringLiteral("Bild nach oben verschieben"),
                                          QStringLiteral("Bild nach unten verschieben"),
                                          QStringLiteral("Bild nach rechts verschieben"),
                                          QStringLiteral("Bild nach links verschieben")};
    for (std::size_t i = 0; i < names.size(); ++i) {
        cmdTools[i]->setAccessibleName(names[i]);
    }
    chkDH->setAccessibleName(QStringLiteral("Doppelte Zeichenhöhe"));
    chkDW->setAccessibleName(QStringLiteral("Doppelte Zeichenbreite"));

    usrGlimmra1->setAccessibleName(QStringLiteral("Zeichenfläche"));
    usrGlimmra1->setAccessibleDescription(
        QStringLiteral("%1 mal %2 LEDs").arg(usrGlimmra1->Columns()).arg(usrGlimmra1->Rows()));
    glimmra::SetAccessibleRole(*usrGlimmra1, QAccessible::Graphic);
    // The position display is named by its frame "Position" and reads as its text.
    usrGlimmra3->setAccessibleName(QStringLiteral("Werkzeugmarke"));
    glimmra::SetAccessibleRole(*usrGlimmra3, QAccessible::Graphic);
    usrGlimmra4->setAccessibleName(QStringLiteral("Farbauswahl"));
    glimmra::SetAccessibleCells(*usrGlimmra4, std::make_shared<PaletteCells>(*usrGlimmra4));
    shBackColor->setAccessibleName(QStringLiteral("LED-Innenseite"));
    shBorderColor->setAccessibleName(QStringLiteral("LED-Umrandung"));
    shFrameColor->setAccessibleName(QStringLiteral("Hintergrundfarbe"));
    lblColorValue->setAccessibleName(QStringLiteral("Farbwert"));
}

} // namespace dotpaint
