#pragma once

#include "pegjump/board.h"

#include <Glimmra/usrGlimmra.h>

#include <QStringList>

namespace pegjump_test {

// A 7 x 7 widget drawn from a picture of seven rows: '#' peg, '.' empty hole,
// 'x' hidden and lit (as after a new game), '-' hidden and unlit.
inline void setPicture(usrGlimmra& widget, const QStringList& rows) {
    for (int y = 0; y < pegjump::boardSize; ++y) {
        for (int x = 0; x < pegjump::boardSize; ++x) {
            const QChar c = rows.at(y).at(x);
            widget.SetLedVisible(x, y, c == u'#' || c == u'.');
            widget.SetLed(x, y, c == u'#' || c == u'x');
        }
    }
}

inline QStringList picture(const usrGlimmra& widget) {
    QStringList rows;
    for (int y = 0; y < pegjump::boardSize; ++y) {
        QString row;
        for (int x = 0; x < pegjump::boardSize; ++x) {
            const bool lit = widget.GetLed(x, y);
            row += widget.GetLedVisible(x, y) ? (lit ? u'#' : u'.') : (lit ? u'x' : u'-');
        }
        rows << row;
    }
    return rows;
}

inline int pegCount(const usrGlimmra& widget) {
    int n = 0;
    for (int y = 0; y < pegjump::boardSize; ++y) {
        for (int x = 0; x < pegjump::boardSize; ++x) {
            n += widget.GetLedVisible(x, y) && widget.GetLed(x, y);
        }
    }
    return n;
}

inline const QStringList startPicture = {
    "xx###xx", "xx###xx", "#######", "###.###", "#######", "xx###xx", "xx###xx",
};

inline void makeBoard(usrGlimmra& widget) {
    widget.SetColumns(pegjump::boardSize);
    widget.SetRows(pegjump::boardSize);
}

} // namespace pegjump_test
