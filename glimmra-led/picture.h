#pragma once

#include <QByteArray>
#include <QString>

namespace ledlisten {

// A frame of RGB bytes, `columns` LEDs a row, as the terminal picture of the
// character-set tool: "█" for a lit LED, "·" for an unlit one. An LED counts as lit
// when its brightest channel lies above the middle between the frame's darkest and
// brightest LED, so that the unlit colour of a display is told from its lit one
// whatever both are; a frame of one colour is all unlit.
QString picture(const QByteArray& rgb, int columns);

// The same frame as colour values RRGGBB, one row a line.
QString hexRows(const QByteArray& rgb, int columns);

} // namespace ledlisten
