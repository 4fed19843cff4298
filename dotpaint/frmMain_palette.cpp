// The palette and the swatches, and the start-up sequence that fills the palette.
#include "frmMain.h"

#include "palette.h"

#include <QLabel>
#include <cmath>

namespace dotpaint {

void frmMain::Form_Load() {
    FillPalette(*usrGlimmra4);
    cmdTools_Click(0);
    // From here on the lit colours equal the swatches, so text shows in the drawing colours.
    usrGlimmra1->SetLedHighBackColor(shBackColor->FillColor());
    usrGlimmra1->SetLedHighBorderColor(shBorderColor->FillColor());
}

void frmMain::usrGlimmra4_MouseDown(int Button, int Shift, float X, float Y) {
    const int column = static_cast<int>(std::floor(X));
    const int row = static_cast<int>(std::floor(Y));
    // Shift alone picks the background, with any button; Shift with Ctrl or Alt is no Shift.
    if (Shift == 1) {
        shFrameColor->SetFillColor(usrGlimmra4->GetLedBackColor(column, row));
        return;
    }
    if (Button == 1) {
        shBackColor->SetFillColor(usrGlimmra4->GetLedBackColor(column, row));
        usrGlimmra1->SetLedHighBackColor(shBackColor->FillColor());
    } else if (Button == 2) {
        shBorderColor->SetFillColor(usrGlimmra4->GetLedBackColor(column, row));
        usrGlimmra1->SetLedHighBorderColor(shBorderColor->FillColor());
    }
}

void frmMain::usrGlimmra4_MouseMove(int /*Button*/, int /*Shift*/, float X, float Y) {
    const platform::Color value = usrGlimmra4->GetLedBackColor(static_cast<int>(std::floor(X)),
                                                               static_cast<int>(std::floor(Y)));
    lblColorValue->setText(ColorValueText(value));
}

} // namespace dotpaint
