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
    return ColorName(palette_.GetLedBackColor(column, row));
}

} // namespace dotpaint
