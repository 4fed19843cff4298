#include "board_accessible.h"

namespace pegjump {

bool BoardCells::hasCell(int row, int column) const {
    return cells_.GetLedVisible(column, row);
}

bool BoardCells::selected(int row, int column) const {
    return carried_() == Cell{column, row};
}

QString BoardCells::cellName(int row, int column) const {
    const QString what = selected(row, column)        ? QStringLiteral("Stift in der Hand")
                         : cells_.GetLed(column, row) ? QStringLiteral("Stift")
                                                      : QStringLiteral("Loch");
    // Counted from 1, as a person counts.
    return QStringLiteral("%1, Spalte %2, Zeile %3").arg(what).arg(column + 1).arg(row + 1);
}

int PegCount(const Cells& cells, Cell carried) {
    int count = carried.x >= 0 && carried.y >= 0 ? 1 : 0;
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            if (cells.GetLedVisible(x, y) && cells.GetLed(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

QString BoardName(const Cells& cells, Cell carried) {
    const int count = PegCount(cells, carried);
    QString name = count == 1 ? QStringLiteral("Spielbrett, 1 Stift")
                              : QStringLiteral("Spielbrett, %1 Stifte").arg(count);
    if (carried.x >= 0 && carried.y >= 0) {
        name += QStringLiteral(", ein Stift in der Hand");
    }
    return name;
}

} // namespace pegjump
