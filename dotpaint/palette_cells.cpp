#include "palette_cells.h"

#include "palette.h"

#include <Glimmra/usrGlimmra.h>

namespace dotpaint {

int PaletteCells::rowCount() const {
    return palette_.Rows();
}
int PaletteCells::columnCount() const {
    return palette_.Columns();
}
QString PaletteCells::cellName(int row, int column) const {
    const platform::Color value = palette_.GetLedBackColor(column, row);
    const QStringList picked = picked_ ? picked_(value) : QStringList();
    return picked.isEmpty()
               ? ColorName(value)
               : picked.join(QStringLiteral(", ")) + QStringLiteral(": ") + ColorName(value);
}

} // namespace dotpaint
