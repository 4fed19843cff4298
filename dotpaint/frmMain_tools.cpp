// The tool strip: the seven buttons with their marker, and the double-size boxes.
#include "frmMain.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace dotpaint {

void frmMain::cmdTools_Click(int Index) {
    usrGlimmra3->Clear();
    usrGlimmra3->SetLed(0, Index, true);
    // A click already waiting, on the canvas or another button, is handled here,
    // with the tool that was active when it was made.
    QCoreApplication::processEvents();
    switch (Index) {
    case 0:
        currentTool = toolDraw;
        break;
    case 1:
        currentTool = toolText;
        break;
    case 2:
        usrGlimmra1->SetLedLoBackColor(shFrameColor->FillColor());
        usrGlimmra1->SetLedLoBorderColor(shFrameColor->FillColor());
        usrGlimmra1->Clear();
        break;
    case 3:
        usrGlimmra1->MoveUp();
        break;
    case 4:
        usrGlimmra1->MoveDown();
        break;
    case 5:
        usrGlimmra1->MoveRight();
        break;
    case 6:
        usrGlimmra1->MoveLeft();
        break;
    default:
        break;
    }
}

// Only text written from now on follows the boxes; earlier text stays as it is.
void frmMain::chkDW_Click() {
    usrGlimmra1->SetDoubleWidth(chkDW->isChecked());
}

void frmMain::chkDH_Click() {
    usrGlimmra1->SetDoubleHeight(chkDH->isChecked());
}

} // namespace dotpaint
