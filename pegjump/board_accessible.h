#pragma once

#include "board.h"

#include <Glimmra/usrGlimmra_accessible.h>

#include <QString>
#include <functional>

namespace pegjump {

// The board as a screen reader offers it: a 7 x 7 table whose 33 playing cells are
// each a peg, a hole or the peg in hand.
class BoardCells final : public glimmra::AccessibleCells {
public:
    BoardCells(const Cells& cells, std::function<Cell()> carried)
        : cells_(cells), carried_(std::move(carried)) {}
    int rowCount() const override { return boardSize; }
    int columnCount() const override { return boardSize; }
    bool hasCell(int row, int column) const override;
    QString cellName(int row, int column) const override;
    bool selected(int row, int column) const override;

private:
    const Cells& cells_;
    std::function<Cell()> carried_;
};

// The pegs on the board, the one in hand included.
int PegCount(const Cells& cells, Cell carried);

// The board's accessible name: "Spielbrett, 32 Stifte", with the peg in hand.
QString BoardName(const Cells& cells, Cell carried);

} // namespace pegjump
