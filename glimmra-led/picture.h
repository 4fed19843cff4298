#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace ledlisten {

// A frame of RGB bytes, `columns` LEDs a row, as the terminal picture of the
// character-set tool: "█" for a lit LED, "·" for an unlit one. An LED counts as lit
// when its brightest channel lies above the middle between the frame's darkest and
// brightest LED, so that the unlit colour of a display is told from its lit one
// whatever both are; a frame of one colour is all unlit.
QString picture(const QByteArray& rgb, int columns);

// The same frame as colour values RRGGBB, one row a line.
QString hexRows(const QByteArray& rgb, int columns);

// Why a frame of `leds` LEDs, `columns` a row, is not drawn but said in one line: more
// LEDs than `maxLeds`, or rows wider than the terminal's `terminalColumns` characters
// (0: no limit known); nothing when it may be drawn. Whatever comes in, the output of
// one frame stays small.
std::optional<QString> notShown(qsizetype leds, int columns, bool hex, int maxLeds,
                                int terminalColumns);

} // namespace ledlisten
