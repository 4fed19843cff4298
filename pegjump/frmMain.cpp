#include "frmMain.h"

#include "board_accessible.h"
#include "hint.h"
#include "icon.h"

#include "keyboard/led_cursor.h"
#include "platform/dialogs.h"
#include "platform/text_fit.h"
#include "platform/twips.h"
#include "platform/window_minimum.h"
#include <Glimmra/usrGlimmra.h>

#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pegjump {

namespace {

constexpr QSizeF designMinOuter(4000, 4500);
constexpr double boardLeft = 60;
constexpr double boardTop = 60;
constexpr double hintHeight = 255;

// Cells are whole numbers, truncated towards minus infinity.
int cellOf(float v) {
    const double f = std::floor(static_cast<double>(v));
    if (!(f > std::numeric_limits<int>::min() && f < std::numeric_limits<int>::max())) {
        return -1;
    }
    return static_cast<int>(f);
}

QVariantMap boardDesign() {
    return {
        {QStringLiteral("columns"), boardSize},
        {QStringLiteral("rows"), boardSize},
        {QStringLiteral("ledhighbackcolor"), 0xFFFFFFu},
        {QStringLiteral("ledhighbordercolor"), 0x000000u},
        {QStringLiteral("ledlobackcolor"), 0x404040u},
        {QStringLiteral("drawwidth"), 3},
        {QStringLiteral("borderstyle"), 0},
        {QStringLiteral("backcolor"), platform::buttonFaceColor},
    };
}

} // namespace

frmMain::frmMain(platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), usrGlimmra1(new usrGlimmra(this)), dialogs_(dialogs),
      cells_(*usrGlimmra1) {
    setWindowTitle(QStringLiteral("QX-Glimmra-Nimm"));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    usrGlimmra1->setParent(client);
    usrGlimmra1->ApplyDesign(boardDesign());
    usrGlimmra1->SetMouseIcon(drawPegPointer());
    platform::placeTwips(usrGlimmra1, boardLeft, boardTop, 3375, 3315);
    lblHint = new QLabel(client);
    platform::placeTwips(lblHint, 0, boardTop + 3315, 3375, hintHeight);
    // A larger desktop font needs a wider and higher hint line: the window grows by
    // what the widest hint lacks, and the board keeps its design size at the default font.
    const QSizeF more(
        std::max(0.0,
                 platform::toTwips(platform::captionWidth(lblHint, HintText(-8, -8, 31))) - 3375),
        std::max(0.0, platform::toTwips(platform::captionHeight(lblHint)) - hintHeight));
    hintHeight_ = hintHeight + more.height();
    minOuter_ = designMinOuter + more;

    QMenu* mGame = menuBar()->addMenu(QStringLiteral("Spiel"));
    mGameNew = mGame->addAction(QStringLiteral("Neu"));
    mGame->addSeparator();
    mGameOption1 = mGame->addAction(QStringLiteral("Sprung Diagonal"));
    mGameOption1->setCheckable(true);
    mGameOption1->setChecked(true);
    mGame->addSeparator();
    mGameExit = mGame->addAction(QStringLiteral("Beenden"));
    QMenu* mHelp = menuBar()->addMenu(QStringLiteral("?"));
    mHelpAbout = mHelp->addAction(QStringLiteral("Über"));

    // The check mark toggles itself; the jump rule reads it on every drop.
    connect(mGameNew, &QAction::triggered, this, [this] { NewGame(); });
    connect(mGameExit, &QAction::triggered, this, [this] { mGameExit_Click(); });
    connect(mHelpAbout, &QAction::triggered, this, [this] { mHelpAbout_Click(); });
    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);
    connect(usrGlimmra1, &usrGlimmra::MouseMove, this, &frmMain::usrGlimmra1_MouseMove);
    connect(usrGlimmra1, &usrGlimmra::MouseUp, this, &frmMain::usrGlimmra1_MouseUp);

    platform::setClientSizeTwips(this, 3525 + (minOuter_.width() - designMinOuter.width()),
                                 3810 + (minOuter_.height() - designMinOuter.height()));
    platform::keepMinimumOuterSizeTwips(this, minOuter_, [this] { Form_Resize(); });

    // Without a mouse: the arrows move a cursor over the playing cells, Space or
    // Return lifts the peg under it or drops the one in hand there, as a press and a
    // release of the mouse do; Escape puts the peg back.
    cursor = new keyboard::LedCursor(*usrGlimmra1);
    cursor->SetCell({centre, centre});
    cursor->SetAllowed([this](QPoint c) { return cells_.GetLedVisible(c.x(), c.y()); });
    connect(cursor, &keyboard::LedCursor::Moved, this, [this](QPoint c) {
        usrGlimmra1_MouseMove(0, 0, static_cast<float>(c.x()), static_cast<float>(c.y()));
        glimmra::NotifyAccessibleCellFocus(*usrGlimmra1, c.y(), c.x());
    });
    connect(cursor, &keyboard::LedCursor::Activated, this, &frmMain::cursor_Activated);
    connect(cursor, &keyboard::LedCursor::Cancelled, this, &frmMain::cursor_Cancelled);
    glimmra::SetAccessibleCells(*usrGlimmra1,
                                std::make_shared<BoardCells>(cells_, [this] { return Carried(); }));
    // Named by what it shows, its text; what that is, in the description.
    lblHint->setAccessibleDescription(QStringLiteral("Position und Punkte"));

    HideCorners(cells_);
    NewGame();
}

void frmMain::cursor_Activated() {
    const QPoint c = cursor->Cell();
    const auto x = static_cast<float>(c.x());
    const auto y = static_cast<float>(c.y());
    if (carriedX == -1 && carriedY == -1) {
        usrGlimmra1_MouseDown(1, 0, x, y);
    } else {
        usrGlimmra1_MouseUp(1, 0, x, y);
    }
}

void frmMain::cursor_Cancelled() {
    if (carriedX != -1 || carriedY != -1) {
        PutBack();
        usrGlimmra1->SetMousePointer(0);
        BoardChanged();
    }
}

// What the keyboard's mark and a screen reader show follows every change of the board.
void frmMain::BoardChanged() {
    const Cell carried = Carried();
    cursor->SetMark(carried.x >= 0 ? std::optional<QPoint>(QPoint(carried.x, carried.y))
                                   : std::nullopt);
    // Qt announces every setting of a name, a repeated one too.
    const QString name = BoardName(cells_, carried);
    if (usrGlimmra1->accessibleName() != name) {
        usrGlimmra1->setAccessibleName(name);
    }
}

void frmMain::NewGame() {
    SetStartPosition(cells_);
    jumpCount = 0;
    carriedX = -1;
    carriedY = -1;
    BoardChanged();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize() {
    const std::optional<QSizeF> outer = platform::outerSizeToLayOutTwips(this, minOuter_);
    if (!outer) {
        return;
    }
    usrGlimmra1->SetWidth(outer->width() - 400);
    // A larger font's menu bar and hint line take their room from the board.
    usrGlimmra1->SetHeight(outer->height() - 1100 - (hintHeight_ - hintHeight) -
                           platform::toTwips(platform::fontGrowth(menuBar())));
    platform::placeTwips(lblHint, 0, usrGlimmra1->Top() + usrGlimmra1->Height(),
                         usrGlimmra1->Width(), hintHeight_);
}

void frmMain::PutBack() {
    if (carriedX > -1 && carriedY > -1) {
        cells_.ToggleLed(carriedX, carriedY);
    }
    carriedY = -1;
    carriedX = -1;
}

void frmMain::usrGlimmra1_MouseDown(int, int, float X, float Y) {
    // A second button pressed during a drag first returns the carried peg, so that
    // no peg leaves the board without a jump.
    if (carriedX != -1 || carriedY != -1) {
        PutBack();
        usrGlimmra1->SetMousePointer(0);
    }
    const int x = cellOf(X);
    const int y = cellOf(Y);
    if (x >= 0 && x < boardSize && y >= 0 && y < boardSize && cells_.GetLedVisible(x, y) &&
        cells_.GetLed(x, y)) {
        cells_.ToggleLed(x, y);
        usrGlimmra1->SetMousePointer(99);
        carriedX = x;
        carriedY = y;
    }
    BoardChanged();
}

void frmMain::usrGlimmra1_MouseMove(int, int, float X, float Y) {
    lblHint->setText(HintText(X, Y, jumpCount));
}

void frmMain::usrGlimmra1_MouseUp(int, int, float X, float Y) {
    usrGlimmra1->SetMousePointer(0);
    if (carriedX == -1 && carriedY == -1) {
        return;
    }
    const Cell drop{cellOf(X), cellOf(Y)};
    const auto middle = JumpMiddle(cells_, {carriedX, carriedY}, drop, mGameOption1->isChecked());
    if (!middle) {
        PutBack();
        BoardChanged();
        return;
    }
    cells_.ToggleLed(drop.x, drop.y);
    cells_.ToggleLed(middle->x, middle->y);
    ++jumpCount;
    carriedX = -1;
    carriedY = -1;
    BoardChanged();
    if (NoMovesLeft(cells_)) {
        dialogs_.messageBox(QString::fromLatin1(programTitle),
                            jumpCount == 31 ? QStringLiteral("Hurra! Sie haben es geschafft!")
                                            : QStringLiteral("Es gibt keine weiteren Spielzüge!"));
    }
}

void frmMain::mGameExit_Click() {
    close();
}

void frmMain::mHelpAbout_Click() {
    dialogs_.showAbout();
}

} // namespace pegjump
