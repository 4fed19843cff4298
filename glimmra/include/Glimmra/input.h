#pragma once

#include <Glimmra/glimmra_export.h>

#include <Qt>

/// @file input.h
/// The values the widget's mouse events report for buttons and modifier keys.

namespace glimmra {

/// Modifier mask bit of Shift.
inline constexpr int shiftMask = 1;
/// Modifier mask bit of Ctrl.
inline constexpr int ctrlMask = 2;
/// Modifier mask bit of Alt.
inline constexpr int altMask = 4;
/// Button value of the left mouse button.
inline constexpr int leftButton = 1;
/// Button value of the right mouse button.
inline constexpr int rightButton = 2;
/// Button value of the middle mouse button.
inline constexpr int middleButton = 4;

/// The modifier mask of Qt's modifiers: 1 Shift, 2 Ctrl, 4 Alt, summed.
GLIMMRA_EXPORT int modifierMask(Qt::KeyboardModifiers modifiers);
/// The value of one button: 1 left, 2 right, 4 middle, 0 any other.
GLIMMRA_EXPORT int buttonValue(Qt::MouseButton button);
/// The mask of held buttons, the values of the held ones summed.
GLIMMRA_EXPORT int buttonMask(Qt::MouseButtons buttons);

} // namespace glimmra
