#include "board.h"

#include <Glimmra/usrGlimmra.h>

#include <cstdlib>

namespace pegjump {

bool GlimmraCells::GetLed(int x, int y) const {
    return widget_.GetLed(x, y);
}
bool GlimmraCells::GetLedVisible(int x, int y) const {
    return widget_.GetLedVisible(x, y);
}
bool GlimmraCells::ToggleLed(int x, int y) {
    return widget_.ToggleLed(x, y);
}
void GlimmraCells::SetAllLeds(bool state) {
    widget_.SetAllLeds(state);
}
void GlimmraCells::SetLedVisible(int x, int y, bool visible) {
    widget_.SetLedVisible(x, y, visible);
}

void HideCorners(Cells& cells) {
    for (int a : {0, 5}) {
        for (int b : {0, 5}) {
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    cells.SetLedVisible(a + i, b + j, false);
                }
            }
        }
    }
}

void SetStartPosition(Cells& cells) {
    // Hidden cells are lit too; every rule looks at visibility first.
    cells.SetAllLeds(true);
    cells.ToggleLed(centre, centre);
}

static bool onBoard(int v) {
    return v >= 0 && v < boardSize;
}

static int sign(int v) {
    return (v > 0) - (v < 0);
}

std::optional<Cell> JumpMiddle(const Cells& cells, Cell carried, Cell drop, bool diagonal) {
    // Off the grid the widget is not asked at all.
    if (!onBoard(drop.x) || !onBoard(drop.y)) {
        return std::nullopt;
    }
    if (!cells.GetLedVisible(drop.x, drop.y) || cells.GetLed(drop.x, drop.y)) {
        return std::nullopt;
    }
    const int dx = std::abs(carried.x - drop.x);
    const int dy = std::abs(carried.y - drop.y);
    const bool straight = (dx == 2 && dy == 0) || (dx == 0 && dy == 2);
    const bool slanted = dx == 2 && dy == 2 && diagonal;
    if (!straight && !slanted) {
        return std::nullopt;
    }
    const Cell middle{drop.x + sign(carried.x - drop.x), drop.y + sign(carried.y - drop.y)};
    if (!cells.GetLedVisible(middle.x, middle.y) || !cells.GetLed(middle.x, middle.y)) {
        return std::nullopt;
    }
    return middle;
}

bool NoMovesLeft(const Cells& cells) {
    bool none = true;
    for (int x = 0; x < boardSize; ++x) {
        for (int y = 0; y < boardSize; ++y) {
            if (!cells.GetLedVisible(x, y) || !cells.GetLed(x, y)) {
                continue;
            }
            bool found = false;
            for (int i = -1; i <= 1 && !found; ++i) {
                if (!onBoard(x + 2 * i)) {
                    continue;
                }
                for (int j = -1; j <= 1 && !found; ++j) {
                    if (!onBoard(y + 2 * j)) {
                        continue;
                    }
                    found = cells.GetLedVisible(x + i, y + j) &&
                            cells.GetLedVisible(x + 2 * i, y + 2 * j) &&
                            cells.GetLed(x + i, y + j) && !cells.GetLed(x + 2 * i, y + 2 * j);
                }
            }
            if (found) {
                none = false;
            }
        }
    }
    return none;
}

} // namespace pegjump
