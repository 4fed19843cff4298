#include "clock/keyscheme.h"

#include <Glimmra/usrGlimmra.h>
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/input.h"

#include <QTimer>

namespace clockkeys {

std::int16_t stepIndex(std::int16_t index, int step) {
    const auto sum = static_cast<std::int16_t>(index + step);
    return static_cast<std::int16_t>(((sum % 16) + 16) % 16);
}

int stepFor(int shift) {
    return 1 - 2 * shift;
}

std::int16_t nextShape(std::int16_t shape) {
    return static_cast<std::int16_t>(shape + 1 > 3 ? 0 : shape + 1);
}

void switchOn(QTimer& timer) {
    if (!timer.isActive()) {
        timer.start();
    }
}

KeyScheme::KeyScheme(usrGlimmra& widget, QTimer& clockTimer, platform::Dialogs& dialogs,
                     std::function<void()> otherKey)
    : widget_(widget), clockTimer_(clockTimer), dialogs_(dialogs), otherKey_(std::move(otherKey)) {}

void KeyScheme::ApplyStartColors() {
    ledHighBackIndex = 10;
    widget_.SetLedHighBackColor(platform::paletteColor(ledHighBackIndex));
    ledHighBorderIndex = 14;
    widget_.SetLedHighBorderColor(platform::paletteColor(ledHighBorderIndex));
    ledLoBackIndex = 2;
    widget_.SetLedLoBackColor(platform::paletteColor(ledLoBackIndex));
    ledLoBorderIndex = 2;
    widget_.SetLedLoBorderColor(platform::paletteColor(ledLoBorderIndex));
    backIndex = 8;
    widget_.SetBackColor(platform::paletteColor(backIndex));
}

void KeyScheme::KeyDown(int keyCode, int shift) {
    clockTimer_.stop();
    const int step = stepFor(shift);
    switch (keyCode) {
    case platform::vkF1:
        dialogs_.showAbout();
        break;
    case platform::vkF1 + 1:
        ledHighBackIndex = stepIndex(ledHighBackIndex, step);
        widget_.SetLedHighBackColor(platform::paletteColor(ledHighBackIndex));
        break;
    case platform::vkF1 + 2:
        ledHighBorderIndex = stepIndex(ledHighBorderIndex, step);
        widget_.SetLedHighBorderColor(platform::paletteColor(ledHighBorderIndex));
        break;
    case platform::vkF1 + 3:
        ledLoBackIndex = stepIndex(ledLoBackIndex, step);
        widget_.SetLedLoBackColor(platform::paletteColor(ledLoBackIndex));
        break;
    case platform::vkF1 + 4:
        ledLoBorderIndex = stepIndex(ledLoBorderIndex, step);
        widget_.SetLedLoBorderColor(platform::paletteColor(ledLoBorderIndex));
        break;
    case platform::vkF1 + 5:
        backIndex = stepIndex(backIndex, step);
        widget_.SetBackColor(platform::paletteColor(backIndex));
        break;
    case platform::vkF7:
        shapeIndex = nextShape(shapeIndex);
        widget_.SetShape(shapeIndex);
        break;
    default:
        if (otherKey_) {
            otherKey_();
        }
        break;
    }
    // Off and on again: the interval starts anew, a full one after the key.
    switchOn(clockTimer_);
}

} // namespace clockkeys
