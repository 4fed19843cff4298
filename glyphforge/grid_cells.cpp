#include "grid_cells.h"

#include "glyph_logic.h"

#include <Glimmra/usrGlimmra.h>

namespace glyphforge {

int GridCells::rowCount() const {
    return grid_.Rows();
}
int GridCells::columnCount() const {
    return grid_.Columns();
}
QString GridCells::cellName(int row, int column) const {
    return QStringLiteral("Spalte %1, Zeile %2, %3")
        .arg(column + 1)
        .arg(row + 1)
        .arg(checked(row, column) ? QStringLiteral("an") : QStringLiteral("aus"));
}
bool GridCells::checked(int row, int column) const {
    return grid_.GetLed(column, row);
}

QString EditedCodeText(int code) {
    const QString character = charText(code);
    const bool printable =
        !character.isEmpty() && character.at(0).isPrint() && !character.at(0).isSpace();
    return printable ? QStringLiteral("Code %1: %2").arg(code).arg(character)
                     : QStringLiteral("Code %1").arg(code);
}

} // namespace glyphforge
