#pragma once

#include "clockfx/effects.h"
#include "clock/clockwindow.h"
#include "clock/keyscheme.h"

#include <memory>

class QTimer;
class usrGlimmra;

namespace platform {
class Clock;
class Dialogs;
} // namespace platform

namespace clockfx {

inline const QString caption = QStringLiteral("QX-Glimmra-Uhr 2");

// The clock with rolling digits, blinking colons and a banner.
class frmMain : public clockkeys::ClockWindow {
    Q_OBJECT

public:
    frmMain(platform::Dialogs& dialogs, const platform::Clock& clock, QWidget* parent = nullptr);
    ~frmMain() override;

    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Form_KeyDown(int KeyCode, int Shift) override;
    void usrGlimmra1_MouseDown(int Button, int Shift, float X, float Y);
    // The palette indices and shape that F2 to F7 step, for the session bus.
    clockkeys::KeyScheme& keys() { return keys_; }

    const Effects& effects() const { return effects_; }

private:
    class WidgetDisplay;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    std::unique_ptr<WidgetDisplay> display_;
    Effects effects_;
    clockkeys::KeyScheme keys_;
};

} // namespace clockfx
