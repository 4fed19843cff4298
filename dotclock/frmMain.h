#pragma once

#include "clock/clockwindow.h"
#include "clock/keyscheme.h"

class QTimer;
class usrGlimmra;

namespace platform {
class Clock;
class Dialogs;
} // namespace platform

namespace dotclock {

inline const QString caption = QStringLiteral("QX-Glimmra-Uhr");
inline const QString titleText = QStringLiteral("QX-LED-Uhr  v 1.00");
inline const QString hintText = QStringLiteral("  Press     F1-F7  ");

// The two-line clock: the date on line 1, the time on line 2, once a second.
class frmMain : public clockkeys::ClockWindow {
    Q_OBJECT

public:
    frmMain(platform::Dialogs& dialogs, const platform::Clock& clock, QWidget* parent = nullptr);

    void Form_Load();
    void Timer1_Timer();
    void Form_KeyDown(int KeyCode, int Shift) override;
    void usrGlimmra1_MouseDown(int Button, int Shift, float X, float Y);
    // The palette indices and shape that F2 to F7 step, for the session bus.
    clockkeys::KeyScheme& keys() { return keys_; }

private:
    const platform::Clock& clock_;
    QTimer* Timer1 = nullptr;
    clockkeys::KeyScheme keys_;
};

} // namespace dotclock
