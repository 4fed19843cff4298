#pragma once

class QFont;
class QString;
class QWidget;

namespace platform {

// The windows are placed in twips for a small dialog font. With a larger desktop font a
// caption needs more room than its design gives; these grow a control to what the
// font's metrics ask for, and never shrink it, so that the design sizes hold at the
// default font.

// The width in pixels a label, check box or button needs to show `text` whole.
int captionWidth(const QWidget* control, const QString& text);
// The height in pixels it needs for one line.
int captionHeight(const QWidget* control);
// The small dialog font the twips layouts are made for.
QFont designFont();
// How many pixels taller a line of the widget's font is than one of the design font (0
// when it is not taller): a menu bar grows by as much.
int fontGrowth(const QWidget* widget);
// Grows a control so that `text` (its widest caption) fits: a centred label about its
// centre, anything else to the right; the height about the middle; then moved inside its
// parent where it went over an edge.
void growToCaption(QWidget* control, const QString& text);

} // namespace platform
