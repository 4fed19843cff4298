// The main window's menus: the character set, the LEDs' colours and shape, and About.
#include "frmMain.h"

#include "frmTest.h"
#include "glyph_logic.h"
#include <Glimmra/usrGlimmra.h>

#include <QAction>
#include <QScrollBar>

namespace glyphforge {

// --- menu "Zeichensatz" -----------------------------------------------------------------

void frmMain::mCharsetTest_Click() {
    frmTest& test = Test();
    test.show();
    test.raise();
    test.activateWindow();
}

void frmMain::mCharsetLoad_Click() {
    const glimmra::CharsetResult loaded = usrGlimmra1->LoadCharset(charsetFileName_);
    if (!loaded) {
        // The widget keeps its glyphs; so do the grid and the flag.
        showCharsetError(QStringLiteral("Der Zeichensatz wurde nicht geladen."), loaded.error);
        return;
    }
    usrGlimmra1->PrintChar(0, 0, HScroll1->value());
    CharsetChanged_ = false;
}

void frmMain::mCharsetSave_Click() {
    if (const QString error = SaveCharsetFile(); !error.isEmpty()) {
        ReportSaveFailure(error);
    }
}

QString frmMain::SaveCharsetFile() {
    const glimmra::CharsetResult saved = usrGlimmra1->SaveCharset(charsetFileName_);
    if (!saved) {
        return saved.error;
    }
    CharsetChanged_ = false;
    return {};
}

void frmMain::ReportSaveFailure(const QString& error) {
    showCharsetError(QStringLiteral("Der Zeichensatz wurde nicht gesichert."), error);
}

void frmMain::mCharsetExit_Click() {
    close();
}

// --- menu "Glimmra" ---------------------------------------------------------------------

void frmMain::applyColorItem(QAction* item, SchemeId scheme) {
    const ColorScheme& s = colorScheme(scheme);
    usrGlimmra1->SetLedHighBackColor(s.ledHighBack);
    usrGlimmra1->SetLedHighBorderColor(s.ledHighBorder);
    usrGlimmra1->SetLedLoBackColor(s.ledLoBack);
    usrGlimmra1->SetLedLoBorderColor(s.ledLoBorder);
    SelectColorScheme(item);
}

void frmMain::SelectColorScheme(QAction* Item) {
    if (CheckedColorMenu_) {
        CheckedColorMenu_->setChecked(false);
    }
    CheckedColorMenu_ = Item;
    Item->setChecked(true);
    usrGlimmra* target = Test().usrGlimmra1;
    target->SetLedHighBackColor(usrGlimmra1->LedHighBackColor());
    target->SetLedHighBorderColor(usrGlimmra1->LedHighBorderColor());
    target->SetLedLoBackColor(usrGlimmra1->LedLoBackColor());
    target->SetLedLoBorderColor(usrGlimmra1->LedLoBorderColor());
}

void frmMain::mColorRed_Click() {
    applyColorItem(mColorRed, SchemeId::Red);
}
void frmMain::mColorGreen_Click() {
    applyColorItem(mColorGreen, SchemeId::Green);
}
void frmMain::mColorYellow_Click() {
    applyColorItem(mColorYellow, SchemeId::Yellow);
}
void frmMain::mColorBlue_Click() {
    applyColorItem(mColorBlue, SchemeId::Blue);
}

void frmMain::mGlimmraShape1_Click() {
    usrGlimmra1->SetShape(shapeRectangle);
    Test().usrGlimmra1->SetShape(shapeRectangle);
    mGlimmraShape1->setChecked(true);
    mGlimmraShape2->setChecked(false);
}

void frmMain::mGlimmraShape2_Click() {
    usrGlimmra1->SetShape(shapeOval);
    Test().usrGlimmra1->SetShape(shapeOval);
    mGlimmraShape1->setChecked(false);
    mGlimmraShape2->setChecked(true);
}

// --- menu "?" ---------------------------------------------------------------------------

void frmMain::mHelpAbout_Click() {
    dialogs_.showAbout();
}

} // namespace glyphforge
