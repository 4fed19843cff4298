#pragma once

#include <QString>

namespace dotpaint {

// One line of the position display: the label ("x=" or "y=") and the last three
// characters of the number with two blanks in front, so every line is five cells.
QString PositionLine(const QString& label, float value);

} // namespace dotpaint
