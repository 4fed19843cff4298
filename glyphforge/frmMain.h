#pragma once

#include "color_schemes.h"
#include "platform/dialogs.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class usrGlimmra;
class QPoint;

namespace keyboard {
class LedCursor;
}

namespace glyphforge {

class frmTest;

// The editor window: a 6 x 8 grid to draw one glyph on, a scratch grid, the code
// chosen with the scroll bar or by typing, and the character-set file.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // The program's title, the caption of its message boxes.
    static const QString appTitle;
    // The file the editor reads and writes unless it is given another: in the current
    // directory.
    static const QString defaultCharsetFileName;

    // `charsetFile` is the one file of every load, save and closing question.
    explicit frmMain(platform::Dialogs& dialogs,
                     const QString& charsetFile = defaultCharsetFileName,
                     QWidget* parent = nullptr);
    ~frmMain() override;

    // The test window, loaded hidden if it is not loaded.
    frmTest& Test();
    // The test window if it is loaded, else nullptr.
    frmTest* loadedTest() const { return test_.get(); }

    const QString& charsetFileName() const { return charsetFileName_; }
    bool CharsetChanged() const { return CharsetChanged_; }
    bool PaintState() const { return PaintState_; }
    std::int16_t PressColumn() const { return PressColumn_; }
    std::int16_t PressRow() const { return PressRow_; }
    QAction* CheckedColorMenu() const { return CheckedColorMenu_; }

    // Handlers, named after their control and event.
    void usrGlimmra1_MouseDown(int Button, int Shift, float X, float Y);
    void usrGlimmra1_MouseMove(int Button, int Shift, float X, float Y);
    void cmdChange_Click();
    void cmdClear_Click();
    void cmdReset_Click();
    void cmdRotate_Click(int Index);
    void cmdCopy_Click();
    void cmdPaste_Click();
    void HScroll1_Change();
    void HScroll1_Scroll();
    void Form_KeyPress(int& KeyAscii);
    void mCharsetTest_Click();
    void mCharsetLoad_Click();
    void mCharsetSave_Click();
    // "Sichern" in its two steps, for a caller that answers before the window speaks:
    // the save, giving why it failed (empty when it worked), and the window's message.
    QString SaveCharsetFile();
    void ReportSaveFailure(const QString& error);
    void mCharsetExit_Click();
    void mColorRed_Click();
    void mColorGreen_Click();
    void mColorYellow_Click();
    void mColorBlue_Click();
    void mGlimmraShape1_Click();
    void mGlimmraShape2_Click();
    void mHelpAbout_Click();

    usrGlimmra* usrGlimmra1 = nullptr;
    usrGlimmra* usrGlimmra2 = nullptr;
    std::array<QPushButton*, 4> cmdRotate{};
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPaste = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdReset = nullptr;
    QLabel* lblHint = nullptr;
    QGroupBox* Frame1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* lblChar = nullptr;
    QLabel* lblCharInfo = nullptr;
    // The keyboard's frame on the editing grid.
    keyboard::LedCursor* gridCursor = nullptr;

    QAction* mCharsetTest = nullptr;
    QAction* mCharsetLoad = nullptr;
    QAction* mCharsetSave = nullptr;
    QAction* mCharsetExit = nullptr;
    QAction* mColorRed = nullptr;
    QAction* mColorGreen = nullptr;
    QAction* mColorYellow = nullptr;
    QAction* mColorBlue = nullptr;
    QAction* mGlimmraShape1 = nullptr;
    QAction* mGlimmraShape2 = nullptr;
    QAction* mHelpAbout = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();
    void nameControls();
    void createKeyboard();
    void gridCursor_Moved(QPoint cell);
    void gridCursor_Activated();
    void Form_Load();
    void Form_Unload(int& Cancel);
    void SelectColorScheme(QAction* Item);
    void applyColorItem(QAction* item, SchemeId scheme);
    void test_Unloaded();
    bool typedOnEditor(QObject* watched) const;
    void typeCharacters(const QString& text);
    bool scrollBarArrow(const QKeyEvent* key);
    bool togglesOnGrid(const QObject* watched, const QKeyEvent* key) const;
    void showCharsetError(const QString& what, const QString& error);

    platform::Dialogs& dialogs_;
    const QString charsetFileName_;
    std::unique_ptr<frmTest> test_;

    bool PaintState_ = false;
    std::int16_t PressColumn_ = 0;
    std::int16_t PressRow_ = 0;
    bool CharsetChanged_ = false;
    QAction* CheckedColorMenu_ = nullptr;
};

} // namespace glyphforge
