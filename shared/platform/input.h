#pragma once

#include <Glimmra/input.h>

#include <Qt>

class QKeyEvent;

namespace platform {

// The mouse and modifier values belong to the widget's library, whose events report them.
using glimmra::altMask;
using glimmra::buttonMask;
using glimmra::buttonValue;
using glimmra::ctrlMask;
using glimmra::leftButton;
using glimmra::middleButton;
using glimmra::modifierMask;
using glimmra::rightButton;
using glimmra::shiftMask;

// Virtual-key codes of the function keys the clocks use.
inline constexpr int vkF1 = 0x70;
inline constexpr int vkF7 = 0x76;

// The virtual-key code of a key event. F1..F24 map to 0x70..0x87; every other
// key, the modifier keys alone included, has a code outside F1..F7.
int virtualKeyCode(const QKeyEvent* event);

} // namespace platform
