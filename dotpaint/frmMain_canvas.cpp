// The canvas: painting with DRAW, writing with TEXT, and the position display.
#include "frmMain.h"

#include "position.h"
#include "program_info.h"

#include <cmath>

namespace dotpaint {

namespace {

// The LED that an event position addresses. The widget reports whole numbers,
// clamped far inside the int range.
int led(float value) {
    return static_cast<int>(std::floor(value));
}

} // namespace

void frmMain::PaintLed(int Button, float X, float Y) {
    const int column = led(X);
    const int row = led(Y);
    // Each event paints its own LED only; nothing is drawn between two events.
    if (Button == 1) {
        usrGlimmra1->SetLedBackColor(column, row, shBackColor->FillColor());
        usrGlimmra1->SetLedBorderColor(column, row, shBorderColor->FillColor());
    } else if (Button == 2) {
        usrGlimmra1->SetLedBackColor(column, row, shFrameColor->FillColor());
        usrGlimmra1->SetLedBorderColor(column, row, shFrameColor->FillColor());
    }
}

void frmMain::ShowPosition(float X, float Y) {
    usrGlimmra2->PrintText(0, 0, PositionLine(QStringLiteral("x="), X));
    usrGlimmra2->PrintText(0, 8, PositionLine(QStringLiteral("y="), Y));
}

void frmMain::usrGlimmra1_MouseDown(int Button, int /*Shift*/, float X, float Y) {
    if (currentTool == toolDraw) {
        // The marker stands beside CLS or an arrow after one of them: back to DRAW's row.
        if (!usrGlimmra3->GetLed(0, 0)) {
            usrGlimmra3->Clear();
            usrGlimmra3->SetLed(0, 0, true);
        }
        PaintLed(Button, X, Y);
    } else if (currentTool == toolText) {
        const std::optional<QString> text =
            dialogs_.inputBox(programTitle(), QStringLiteral("Bitte Text eingeben"));
        if (text && !text->isEmpty()) {
            usrGlimmra1->PrintText(led(X), led(Y), *text);
        }
        // TEXT lasts one click, whatever the answer.
        cmdTools_Click(0);
    }
    ShowPosition(X, Y);
}

void frmMain::usrGlimmra1_MouseMove(int Button, int /*Shift*/, float X, float Y) {
    if (currentTool == toolDraw) {
        PaintLed(Button, X, Y);
    }
    ShowPosition(X, Y);
}

} // namespace dotpaint
