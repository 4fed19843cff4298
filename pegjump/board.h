#pragma once

#include <optional>

class usrGlimmra;

namespace pegjump {

// The board is a 7 x 7 grid with its four 2 x 2 corner blocks hidden.
inline constexpr int boardSize = 7;
inline constexpr int centre = 3;

struct Cell {
    int x = -1;
    int y = -1;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cell queries and changes the rules need. The widget is the only record of the
// position, so the rules ask it for each cell at the moment they need it.
class Cells {
public:
    virtual ~Cells() = default;
    virtual bool GetLed(int x, int y) const = 0;
    virtual bool GetLedVisible(int x, int y) const = 0;
    virtual bool ToggleLed(int x, int y) = 0;
    virtual void SetAllLeds(bool state) = 0;
    virtual void SetLedVisible(int x, int y, bool visible) = 0;
};

// Cells answered by an LED widget.
class GlimmraCells final : public Cells {
public:
    explicit GlimmraCells(usrGlimmra& widget) : widget_(widget) {}
    bool GetLed(int x, int y) const override;
    bool GetLedVisible(int x, int y) const override;
    bool ToggleLed(int x, int y) override;
    void SetAllLeds(bool state) override;
    void SetLedVisible(int x, int y, bool visible) override;

private:
    usrGlimmra& widget_;
};

// Hides the 16 corner cells; done once when the window is created.
void HideCorners(Cells& cells);

// Every peg in place but the centre.
void SetStartPosition(Cells& cells);

// The middle cell of a legal jump of the peg carried from `carried` (whose own cell is
// empty while it is carried) to `drop`, or nothing when the drop is illegal.
std::optional<Cell> JumpMiddle(const Cells& cells, Cell carried, Cell drop, bool diagonal);

// True when no peg can jump in any of the eight directions, whatever the option says:
// once it answers True no drop can be legal under either setting.
bool NoMovesLeft(const Cells& cells);

} // namespace pegjump
