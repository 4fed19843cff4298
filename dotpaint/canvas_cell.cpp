#include "canvas_cell.h"

#include <Glimmra/color.h>
#include <Glimmra/usrGlimmra.h>

#include <QColor>

namespace dotpaint {

int CanvasCell::rowCount() const {
    return canvas_.Rows();
}
int CanvasCell::columnCount() const {
    return canvas_.Columns();
}
bool CanvasCell::hasCell(int row, int column) const {
    return cursor_() == QPoint(column, row);
}
QString CanvasCell::cellName(int row, int column) const {
    return QStringLiteral("x %1, y %2, %3")
        .arg(column)
        .arg(row)
        .arg(CanvasColorName(canvas_, column, row));
}

QString CanvasColorName(const usrGlimmra& canvas, int x, int y) {
    // What the LED shows: lit, the lit colour; else its own colour or the unlit one,
    // which may be a system colour.
    const glimmra::Color value =
        canvas.GetLed(x, y) ? canvas.LedHighBackColor() : canvas.GetLedBackColor(x, y);
    const QColor c = glimmra::toQColor(value);
    return QStringLiteral("Rot %1 Grün %2 Blau %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace dotpaint
