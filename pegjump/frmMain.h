#pragma once

#include "board.h"

#include <QMainWindow>

class QAction;
class QLabel;
class usrGlimmra;

namespace keyboard {
class LedCursor;
}

namespace platform {
class Dialogs;
}

namespace pegjump {

// Title of the program: caption of the end message and of the About dialog.
inline constexpr const char* programTitle = "pegjump";

// The game window: the board, the hint line under it and the menus. A peg is moved
// by drag and drop; the rules live in board.h.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    usrGlimmra* usrGlimmra1 = nullptr;
    QLabel* lblHint = nullptr;
    QAction* mGameNew = nullptr;
    QAction* mGameOption1 = nullptr;
    QAction* mGameExit = nullptr;
    QAction* mHelpAbout = nullptr;
    // The keyboard's cursor on the board.
    keyboard::LedCursor* cursor = nullptr;

    int JumpCount() const { return jumpCount; }
    Cell Carried() const { return {carriedX, carriedY}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Plays a jump over the session bus as a drag of the mouse plays it.
    friend class GameBus;
    // The hint line's height and the window's minimum outer size, in twips: the
    // design's, or more for a larger desktop font.
    double hintHeight_ = 0;
    QSizeF minOuter_;

    void NewGame();
    void Form_Resize();
    void usrGlimmra1_MouseDown(int Button, int Shift, float X, float Y);
    void usrGlimmra1_MouseMove(int Button, int Shift, float X, float Y);
    void usrGlimmra1_MouseUp(int Button, int Shift, float X, float Y);
    void mGameExit_Click();
    void mHelpAbout_Click();
    void PutBack();
    void cursor_Activated();
    void cursor_Cancelled();
    void BoardChanged();

    platform::Dialogs& dialogs_;
    GlimmraCells cells_;
    int carriedX = -1;
    int carriedY = -1;
    int jumpCount = 0;
};

} // namespace pegjump
