#include "game_bus.h"

#include "board.h"
#include "dbus/bus_errors.h"
#include "frmMain.h"
#include "pegjump_adaptor.h"
#include <Glimmra/usrGlimmra.h>

#include <QAction>
#include <QTimer>

namespace pegjump {

namespace {

// The board as the rules see it while the peg on `carried` is lifted off.
class LiftedCells final : public Cells {
public:
    LiftedCells(Cells& cells, Cell carried) : cells_(cells), carried_(carried) {}
    bool GetLed(int x, int y) const override {
        return Cell{x, y} == carried_ ? false : cells_.GetLed(x, y);
    }
    bool GetLedVisible(int x, int y) const override { return cells_.GetLedVisible(x, y); }
    bool ToggleLed(int, int) override { return false; }
    void SetAllLeds(bool) override {}
    void SetLedVisible(int, int, bool) override {}

private:
    Cells& cells_;
    Cell carried_;
};

} // namespace

GameBus::GameBus(frmMain& window) : glimmradbus::ProgramObject(window), window_(window) {
    new PegjumpAdaptor(this);
}

void GameBus::NewGame() {
    window_.mGameNew->trigger();
}

void GameBus::Jump(int fromX, int fromY, int toX, int toY) {
    GlimmraCells cells(*window_.usrGlimmra1);
    const bool onBoard = fromX >= 0 && fromX < boardSize && fromY >= 0 && fromY < boardSize;
    if (!onBoard || !cells.GetLedVisible(fromX, fromY) || !cells.GetLed(fromX, fromY)) {
        glimmradbus::replyError(
            *this, QStringLiteral("Auf dem Feld (%1, %2) steht kein Stift.").arg(fromX).arg(fromY));
        return;
    }
    if (window_.Carried() != Cell{}) {
        glimmradbus::replyFailed(*this, QStringLiteral("Gerade wird ein Stift mit der Maus "
                                                       "getragen."));
        return;
    }
    const LiftedCells lifted(cells, {fromX, fromY});
    if (!JumpMiddle(lifted, {fromX, fromY}, {toX, toY}, window_.mGameOption1->isChecked())) {
        glimmradbus::replyError(
            *this, QStringLiteral("Der Sprung von (%1, %2) nach (%3, %4) ist nicht erlaubt.")
                       .arg(fromX)
                       .arg(fromY)
                       .arg(toX)
                       .arg(toY));
        return;
    }
    // After the answer: the last jump ends in a message box that waits for the player.
    QTimer::singleShot(0, &window_, [window = &window_, fromX, fromY, toX, toY] {
        if (window->Carried() != Cell{}) {
            return;
        }
        window->usrGlimmra1_MouseDown(1, 0, float(fromX), float(fromY));
        window->usrGlimmra1_MouseUp(1, 0, float(toX), float(toY));
    });
}

QStringList GameBus::Board() {
    const GlimmraCells cells(*window_.usrGlimmra1);
    QStringList rows;
    for (int y = 0; y < boardSize; ++y) {
        QString row;
        for (int x = 0; x < boardSize; ++x) {
            row += !cells.GetLedVisible(x, y) ? QLatin1Char(' ')
                   : cells.GetLed(x, y)       ? QLatin1Char('o')
                                              : QLatin1Char('.');
        }
        rows << row;
    }
    return rows;
}

} // namespace pegjump
