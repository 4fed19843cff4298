#pragma once

#include "filled_shape.h"
#include "platform/dialogs.h"
#include <Glimmra/usrGlimmra.h>

#include <QMainWindow>
#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace keyboard {
class LedCursor;
}

namespace dotpaint {

// The drawing window: a 120 x 120 LED canvas, the tool strip, the position display,
// the three colour swatches and the 216-colour palette. The picture is the canvas's
// per-LED colours; the window keeps no other copy of it.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // The tools a click on the canvas can use.
    static constexpr std::int32_t toolDraw = 0;
    static constexpr std::int32_t toolText = 1;
    std::int32_t CurrentTool() const { return currentTool; }

    // Handlers, named after their control and event.
    void Form_Load();
    void Form_Resize();
    void usrGlimmra1_MouseDown(int Button, int Shift, float X, float Y);
    void usrGlimmra1_MouseMove(int Button, int Shift, float X, float Y);
    void cmdTools_Click(int Index);
    void chkDW_Click();
    void chkDH_Click();
    void usrGlimmra4_MouseDown(int Button, int Shift, float X, float Y);
    void usrGlimmra4_MouseMove(int Button, int Shift, float X, float Y);
    void mFileLoad_Click();
    void mFileSave_Click();
    void mFileExit_Click();
    void mHelpAbout_Click();

    // The controls, owned by the window through their parents.
    usrGlimmra* usrGlimmra1 = nullptr; // canvas
    usrGlimmra* usrGlimmra2 = nullptr; // position display
    usrGlimmra* usrGlimmra3 = nullptr; // tool marker
    usrGlimmra* usrGlimmra4 = nullptr; // palette
    QGroupBox* fraTools = nullptr;
    QGroupBox* fraHint = nullptr;
    QGroupBox* fraColor = nullptr;
    QGroupBox* fraColorSelection = nullptr;
    std::array<QPushButton*, 7> cmdTools{};
    QCheckBox* chkDH = nullptr;
    QCheckBox* chkDW = nullptr;
    FilledShape* shBackColor = nullptr;
    FilledShape* shBorderColor = nullptr;
    FilledShape* shFrameColor = nullptr;
    QLabel* lblColorValue = nullptr;
    QMenu* mFile = nullptr;
    QAction* mFileLoad = nullptr;
    QAction* mFileSave = nullptr;
    QAction* mFileExit = nullptr;
    QMenu* mHelp = nullptr;
    QAction* mHelpAbout = nullptr;
    // The keyboard's cursors on the canvas and on the palette.
    keyboard::LedCursor* canvasCursor = nullptr;
    keyboard::LedCursor* paletteCursor = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createToolFrame(QWidget* client);
    void createPositionFrame(QWidget* client);
    void createColorFrames(QWidget* client);
    void createMenus();
    void connectHandlers();
    void createKeyboard();
    void nameControls();
    void canvasCursor_Moved(QPoint cell);
    void canvasCursor_Activated(int shift);
    void paletteCursor_Moved(QPoint cell);
    void paletteCursor_Told(QPoint cell);
    void canvasCursor_Told(QPoint cell);
    void paletteCursor_Activated(int shift);
    void PaintLed(int Button, float X, float Y);
    void ShowPosition(float X, float Y);

    platform::Dialogs& dialogs_;
    std::int32_t currentTool = toolDraw;
    // The button that Space, held down on the canvas, stands for; 0 when it is up.
    int keyButton_ = 0;
};

} // namespace dotpaint
