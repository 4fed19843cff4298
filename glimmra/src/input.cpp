#include <Glimmra/input.h>

namespace glimmra {

int modifierMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= shiftMask;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= ctrlMask;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= altMask;
    }
    return mask;
}

int buttonValue(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return leftButton;
    case Qt::RightButton:
        return rightButton;
    case Qt::MiddleButton:
        return middleButton;
    default:
        return 0;
    }
}

int buttonMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton) {
        mask |= leftButton;
    }
    if (buttons & Qt::RightButton) {
        mask |= rightButton;
    }
    if (buttons & Qt::MiddleButton) {
        mask |= middleButton;
    }
    return mask;
}

} // namespace glimmra
