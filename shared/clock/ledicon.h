#pragma once

#include <QStringList>

class QPainter;

// The drawing both clock icons share: lines of small LED digits on a grey display.
namespace clockicon {

// Draws `lines` (digits and ':') in a 3 x 5 LED face, centred on a dark case, at
// `size` x `size` pixels. The LEDs sit on whole pixels so that they stay crisp small.
void paintLedIcon(QPainter& p, int size, const QStringList& lines);

} // namespace clockicon
