#include "sheet.h"

#include <Glimmra/usrGlimmra.h>

#include <QPixmap>

namespace charsettool {

QImage renderSheet(const glimmra::Charset& set, int scale) {
    constexpr int perRow = 16;
    usrGlimmra widget;
    widget.SetBorderStyle(0);
    widget.SetColumns(perRow * 6);
    widget.SetRows(glimmra::glyphCount / perRow * 8);
    widget.resize(widget.Columns() * scale, widget.Rows() * scale);
    for (int code = 0; code < glimmra::glyphCount; ++code) {
        const glimmra::Glyph& g = set.glyph(code);
        widget.DefineChar(code, g[0], g[1], g[2], g[3], g[4], g[5]);
        widget.PrintChar(code % perRow * 6, code / perRow * 8, code);
    }
    return widget.grab().toImage();
}

} // namespace charsettool
