// Without a mouse: the cursors on the canvas and the palette, and the names a screen
// reader gives the controls.
#include "frmMain.h"

#include "canvas_cell.h"
#include "palette_cells.h"

#include "keyboard/led_cursor.h"
#include <Glimmra/usrGlimmra_accessible.h>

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
    connect(canvasCursor, &keyboard::LedCursor::Entered, this, &frmMain::canvasCursor_Told);
    connect(canvasCursor, &keyboard::LedCursor::Activated, this, &frmMain::canvasCursor_Activated);
    connect(canvasCursor, &keyboard::LedCursor::Released, this, [this] { keyButton_ = 0; });

    // On the palette Space picks as the left button, Shift+Space as the right one and
    // Ctrl+Space as a click with Shift, the background colour.
    paletteCursor = new keyboard::LedCursor(*usrGlimmra4);
    connect(paletteCursor, &keyboard::LedCursor::Moved, this, &frmMain::paletteCursor_Moved);
    connect(paletteCursor, &keyboard::LedCursor::Entered, this, &frmMain::paletteCursor_Told);
    connect(paletteCursor, &keyboard::LedCursor::Activated, this,
            &frmMain::paletteCursor_Activated);
}

void frmMain::canvasCursor_Moved(QPoint cell) {
    usrGlimmra1_MouseMove(keyButton_, 0, static_cast<float>(cell.x()),
                          static_cast<float>(cell.y()));
    canvasCursor_Told(cell);
}

// A reader hears the LED under the frame, after it moved or was painted.
void frmMain::canvasCursor_Told(QPoint cell) {
    glimmra::NotifyAccessibleCellFocus(*usrGlimmra1, cell.y(), cell.x());
}

void frmMain::paletteCursor_Told(QPoint cell) {
    glimmra::NotifyAccessibleCellFocus(*usrGlimmra4, cell.y(), cell.x());
}

void frmMain::canvasCursor_Activated(int shift) {
    keyButton_ = (shift & 1) ? 2 : 1;
    const QPoint cell = canvasCursor->Cell();
    usrGlimmra1_MouseDown(keyButton_, 0, static_cast<float>(cell.x()),
                          static_cast<float>(cell.y()));
    canvasCursor_Told(cell);
}

void frmMain::paletteCursor_Moved(QPoint cell) {
    usrGlimmra4_MouseMove(0, 0, static_cast<float>(cell.x()), static_cast<float>(cell.y()));
    paletteCursor_Told(cell);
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
    // The pick is heard: "Innenfarbe: Rot 255, Grün 0, Blau 51".
    paletteCursor_Told(cell);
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
    glimmra::SetAccessibleCells(*usrGlimmra1, std::make_shared<CanvasCell>(*usrGlimmra1, [this] {
        return canvasCursor->Cell();
    }));
    glimmra::SetAccessibleCellRole(*usrGlimmra1, QAccessible::Graphic);
    // The position display is named by its frame "Position" and reads as its text.
    usrGlimmra3->setAccessibleName(QStringLiteral("Werkzeugmarke"));
    glimmra::SetAccessibleRole(*usrGlimmra3, QAccessible::Graphic);
    usrGlimmra4->setAccessibleName(QStringLiteral("Farbauswahl"));
    usrGlimmra4->setAccessibleDescription(
        QStringLiteral("Pfeiltasten wählen eine Farbe. Linke Maustaste oder Leertaste: "
                       "Innenfarbe; rechte Maustaste oder Umschalt+Leertaste: Randfarbe; "
                       "Umschalt mit Maustaste oder Strg+Leertaste: Hintergrundfarbe"));
    glimmra::SetAccessibleCells(
        *usrGlimmra4, std::make_shared<PaletteCells>(*usrGlimmra4, [this](platform::Color c) {
            QStringList picked;
            if (shBackColor->FillColor() == c) {
                picked << QStringLiteral("Innenfarbe");
            }
            if (shBorderColor->FillColor() == c) {
                picked << QStringLiteral("Randfarbe");
            }
            if (shFrameColor->FillColor() == c) {
                picked << QStringLiteral("Hintergrundfarbe");
            }
            return picked;
        }));
    // Buttons: a reader says one colour a key, where it reads a table cell's whole row.
    glimmra::SetAccessibleCellRole(*usrGlimmra4, QAccessible::Button);
    shBackColor->setAccessibleName(QStringLiteral("LED-Innenseite"));
    shBorderColor->setAccessibleName(QStringLiteral("LED-Umrandung"));
    shFrameColor->setAccessibleName(QStringLiteral("Hintergrundfarbe"));
    // Named by what it shows, its text; what that is, in the description.
    lblColorValue->setAccessibleDescription(QStringLiteral("Farbwert"));
}

} // namespace dotpaint
