#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QTimer;
class usrGlimmra;

namespace platform {
class Dialogs;
}

// The key scheme both clocks share: F1 the About dialog, F2 to F6 step the five
// colours through the 16-colour palette, F7 the LED shape, any other key the
// window's own reaction (the hint or the banner).
namespace clockkeys {

// (index + step) modulo 16, always 0..15, the sum taken in 16 bits.
std::int16_t stepIndex(std::int16_t index, int step);
// 1 - 2 x the modifier mask: +1 plain, -1 Shift, -3 Ctrl, ... -13 with all three.
int stepFor(int shift);
// 0..3, then 0 again.
std::int16_t nextShape(std::int16_t shape);

class KeyScheme {
public:
    // `clockTimer` is switched off for the whole key handler, so the clock stands
    // still while the About dialog is open; `otherKey` runs for every key but F1..F7.
    KeyScheme(usrGlimmra& widget, QTimer& clockTimer, platform::Dialogs& dialogs,
              std::function<void()> otherKey);

    // Start-up: the five palette indices and their colours, in this order.
    void ApplyStartColors();
    void KeyDown(int keyCode, int shift);

    std::int16_t ledHighBackIndex = 10;
    std::int16_t ledHighBorderIndex = 14;
    std::int16_t ledLoBackIndex = 2;
    std::int16_t ledLoBorderIndex = 2;
    std::int16_t backIndex = 8;
    std::int16_t shapeIndex = 0;

private:
    usrGlimmra& widget_;
    QTimer& clockTimer_;
    platform::Dialogs& dialogs_;
    std::function<void()> otherKey_;
};

// Switches a timer on; one that already runs keeps its interval going.
void switchOn(QTimer& timer);

} // namespace clockkeys
