#pragma once

#include <Glimmra/usrGlimmra.h>

#include <QString>
#include <functional>

namespace clocktest {

// The lit LEDs of a widget as text, one line per row, '#' lit and '.' unlit,
// so that a failed comparison shows where the two pictures differ.
inline QString ledPicture(const usrGlimmra& widget, int fromColumn = 0, int toColumn = -1) {
    if (toColumn < 0) {
        toColumn = widget.Columns() - 1;
    }
    QString out;
    for (int y = 0; y < widget.Rows(); ++y) {
        for (int x = fromColumn; x <= toColumn; ++x) {
            out += widget.GetLed(x, y) ? u'#' : u'.';
        }
        out += u'\n';
    }
    return out;
}

// What a fresh widget of the same grid shows after `draw`: the expected picture.
inline QString expectedPicture(int columns, int rows, const std::function<void(usrGlimmra&)>& draw,
                               int fromColumn = 0, int toColumn = -1) {
    usrGlimmra reference;
    reference.SetColumns(columns);
    reference.SetRows(rows);
    draw(reference);
    return ledPicture(reference, fromColumn, toColumn);
}

} // namespace clocktest
