#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

// Virtual-key codes of the function keys the clocks use.
inline constexpr int vkF1 = 0x70;
inline constexpr int vkF7 = 0x76;

// Modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
inline constexpr int shiftMask = 1;
inline constexpr int ctrlMask = 2;
inline constexpr int altMask = 4;

// Mouse buttons: 1 left, 2 right, 4 middle.
inline constexpr int leftButton = 1;
inline constexpr int rightButton = 2;
inline constexpr int middleButton = 4;

// The virtual-key code of a key event. F1..F24 map to 0x70..0x87; every other
// key, the modifier keys alone included, has a code outside F1..F7.
int virtualKeyCode(const QKeyEvent* event);
int modifierMask(Qt::KeyboardModifiers modifiers);

int buttonValue(Qt::MouseButton button);
int buttonMask(Qt::MouseButtons buttons);

} // namespace platform
