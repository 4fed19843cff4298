// The game as a player meets it: drag the peg at (3, 1) over (3, 2) into the centre
// with real press, move and release events, and read the board off the screen.
#include "xsession.h"

#include <QElapsedTimer>
#include <QtTest>
#include <functional>

#ifdef PEGJUMP_HAVE_XFIXES
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#endif

namespace {

const QString caption = QStringLiteral("QX-Glimmra-Nimm");

bool isPeg(QRgb c) {
    return qRed(c) > 0xF0 && qGreen(c) > 0xF0 && qBlue(c) > 0xF0;
}
bool isHole(QRgb c) {
    return qRed(c) >= 0x30 && qRed(c) <= 0x50 && qGreen(c) >= 0x30 && qGreen(c) <= 0x50 &&
           qBlue(c) >= 0x30 && qBlue(c) <= 0x50;
}

// The cells on screen, found from the white pegs of the start position: their bounds
// span all seven columns and rows, and the LEDs sit evenly in them.
struct Board {
    QRectF pegs;
    QPoint centre(int x, int y) const {
        return QPointF(pegs.left() + (x + 0.5) * pegs.width() / 7,
                       pegs.top() + (y + 0.5) * pegs.height() / 7)
            .toPoint();
    }
};

Board locate(const QImage& shot, const QRect& window) {
    QRect bounds;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            if (isPeg(shot.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return {QRectF(bounds)};
}

QString pictureOf(const QImage& shot, const Board& board) {
    QString text;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const QPoint p = board.centre(x, y);
            const QRgb c = shot.pixel(p);
            text += isPeg(c) ? u'#' : isHole(c) ? u'.' : u'-';
        }
        text += u'/';
    }
    return text;
}

// The pointer the X server shows now, as an image.
QImage currentCursor(const QString& display) {
#ifdef PEGJUMP_HAVE_XFIXES
    Display* dpy = XOpenDisplay(display.toLatin1().constData());
    if (!dpy) {
        return {};
    }
    QImage image;
    if (XFixesCursorImage* cursor = XFixesGetCursorImage(dpy)) {
        image = QImage(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < cursor->height; ++y) {
            for (int x = 0; x < cursor->width; ++x) {
                image.setPixel(x, y, static_cast<QRgb>(cursor->pixels[y * cursor->width + x]));
            }
        }
        XFree(cursor);
    }
    XCloseDisplay(dpy);
    return image;
#else
    Q_UNUSED(display);
    return {};
#endif
}

bool isPegPointer(const QImage& cursor) {
    if (cursor.size() != QSize(32, 32)) {
        return false;
    }
    const QRgb centre = cursor.pixel(16, 16);
    const QRgb rim = cursor.pixel(1, 16);
    return qAlpha(cursor.pixel(0, 0)) == 0 && qAlpha(centre) == 0xFF && isPeg(centre) &&
           qAlpha(rim) > 0x80 && qRed(rim) < 0x40;
}

// The arrow keys from one cell to another, each step on a playing cell: along a full
// row or column (2 to 4) first, so no step lands in a cut corner.
QStringList path(QPoint from, QPoint to) {
    QStringList keys;
    QPoint at = from;
    const auto go = [&](int dx, int dy, int steps) {
        for (int i = 0; i < steps; ++i) {
            keys << (dx < 0 ? "Left" : dx > 0 ? "Right" : dy < 0 ? "Up" : "Down");
            at += QPoint(dx, dy);
        }
    };
    const auto vertical = [&](int y) { go(0, y < at.y() ? -1 : 1, std::abs(y - at.y())); };
    const auto horizontal = [&](int x) { go(x < at.x() ? -1 : 1, 0, std::abs(x - at.x())); };
    if ((at.y() < 2 || at.y() > 4) && to.x() != at.x()) {
        vertical(3);
    }
    horizontal(to.x());
    vertical(to.y());
    return keys;
}

// Keys in one go, as a player types them.
void keys(e2e::XSession& x, const QStringList& names) {
    if (names.isEmpty()) {
        return;
    }
    x.run(QStringLiteral("xdotool"), QStringList{"key", "--delay", "30"} + names);
    e2e::pause(100);
}

bool isCursor(QRgb c) {
    return qRed(c) > 0xE0 && qGreen(c) > 0xB0 && qGreen(c) < 0xE8 && qBlue(c) < 0x40;
}

// Whether the keyboard's frame is drawn around a cell's centre.
bool cursorAround(const QImage& shot, const Board& board, int cx, int cy) {
    const QPoint centre = board.centre(cx, cy);
    const int half = static_cast<int>(board.pegs.width() / 14);
    for (int d = half - 6; d <= half + 6; ++d) {
        if (isCursor(shot.pixel(centre.x() + d, centre.y())) ||
            isCursor(shot.pixel(centre.x(), centre.y() - d))) {
            return true;
        }
    }
    return false;
}

// The game started in a session, its window and its board found on the screen in the
// start position; error says what did not come.
struct Game {
    QString window;
    Board board;
    QString error;
};
const QString startPosition =
    QStringLiteral("--###--/--###--/#######/###.###/#######/--###--/--###--/");

Game startGame(e2e::XSession& x) {
    Game game;
    const QString program = qEnvironmentVariable("BIN_pegjump");
    if (!x.isRunning()) {
        game.error = x.error();
    } else if (program.isEmpty()) {
        game.error = QStringLiteral("BIN_pegjump is not set");
    } else if (!x.launch(program)) {
        game.error = QStringLiteral("pegjump cannot be started");
    }
    if (!game.error.isEmpty()) {
        return game;
    }
    game.window = x.waitForWindow(caption, 60000);
    if (game.window.isEmpty()) {
        game.error = QStringLiteral("the game window did not appear");
        return game;
    }
    const QRect window = x.geometry(game.window);
    if (!e2e::waitUntil(
            [&] {
                const QImage shot = x.screenshot();
                game.board = locate(shot, window);
                return !game.board.pegs.isEmpty() && pictureOf(shot, game.board) == startPosition;
            },
            30000)) {
        game.error = QStringLiteral("the start position is not on the screen");
    }
    return game;
}

} // namespace

class TestPegjumpE2E : public QObject {
    Q_OBJECT

private slots:
    void dragAPegIntoTheCentre() {
        e2e::XSession x;
        const Game game = startGame(x);
        QVERIFY2(game.error.isEmpty(), qPrintable(game.error));
        const Board& board = game.board;

        const QPoint from = board.centre(3, 1);
        const QPoint over = board.centre(3, 2);
        const QPoint to = board.centre(3, 3);
        x.moveMouse(from.x(), from.y());
        x.mouseDown(1);
        x.moveMouse(over.x(), over.y());
        x.moveMouse(to.x(), to.y());
        // While carried, the peg's own hole shows empty.
        QVERIFY(e2e::waitUntil([&] { return isHole(x.screenshot().pixel(from)); }, 20000));
#ifdef PEGJUMP_HAVE_XFIXES
        QVERIFY2(e2e::waitUntil([&] { return isPegPointer(currentCursor(x.display())); }, 20000),
                 "the pointer does not show the peg during the drag");
#endif
        x.mouseUp(1);

        const QString after =
            QStringLiteral("--###--/--#.#--/###.###/#######/#######/--###--/--###--/");
        QString seen;
        const bool done = e2e::waitUntil(
            [&] {
                seen = pictureOf(x.screenshot(), board);
                return seen == after;
            },
            20000);
        QVERIFY2(done, qPrintable(QStringLiteral("board on screen: ") + seen));
        QCOMPARE(seen.count(u'#'), 31);
    }

    // A whole game won with the keyboard alone: the cursor walks to each peg, Space or
    // Return lifts it and drops it behind its neighbour, and the last jump brings the
    // end message.
    void winAWholeGameByKeys() {
        e2e::XSession x;
        const Game game = startGame(x);
        QVERIFY2(game.error.isEmpty(), qPrintable(game.error));
        const Board& board = game.board;
        QString expected = startPosition;
        x.focus(game.window);
        QVERIFY2(e2e::waitUntil([&] { return cursorAround(x.screenshot(), board, 3, 3); }, 20000),
                 "no keyboard cursor on the centre");

        const auto at = [](QString& picture, int cx, int cy) -> QChar& {
            return picture[cy * 8 + cx];
        };
        QString seen;
        const auto shows = [&](const QString& picture) {
            return e2e::waitUntil(
                [&] {
                    seen = pictureOf(x.screenshot(), board);
                    return seen == picture;
                },
                20000);
        };

        // Lifted and put back with Escape: nothing changed, nothing counted.
        keys(x, {"Up", "space"});
        QString lifted = expected;
        at(lifted, 3, 2) = u'.';
        QVERIFY2(shows(lifted), qPrintable(QStringLiteral("lifted: ") + seen));
        QVERIFY(cursorAround(x.screenshot(), board, 3, 2));
        keys(x, {"Escape"});
        QVERIFY2(shows(expected), qPrintable(QStringLiteral("put back: ") + seen));

        // A solution found by a search over the orthogonal jumps.
        const std::vector<std::pair<QPoint, QPoint>> moves = {
            {{1, 3}, {3, 3}}, {{2, 1}, {2, 3}}, {{0, 2}, {2, 2}}, {{0, 4}, {0, 2}},
            {{2, 3}, {2, 1}}, {{2, 0}, {2, 2}}, {{2, 4}, {0, 4}}, {{2, 6}, {2, 4}},
            {{3, 2}, {1, 2}}, {{0, 2}, {2, 2}}, {{3, 0}, {3, 2}}, {{3, 2}, {1, 2}},
            {{3, 4}, {1, 4}}, {{0, 4}, {2, 4}}, {{3, 6}, {3, 4}}, {{3, 4}, {1, 4}},
            {{5, 2}, {3, 2}}, {{4, 0}, {4, 2}}, {{4, 2}, {2, 2}}, {{1, 2}, {3, 2}},
            {{3, 2}, {3, 4}}, {{4, 4}, {2, 4}}, {{1, 4}, {3, 4}}, {{4, 6}, {4, 4}},
            {{4, 3}, {4, 5}}, {{6, 4}, {4, 4}}, {{3, 4}, {5, 4}}, {{6, 2}, {6, 4}},
            {{6, 4}, {4, 4}}, {{4, 5}, {4, 3}}, {{4, 3}, {6, 3}}};
        QPoint cursor(3, 2);
        int jumps = 0;
        for (const auto& [from, to] : moves) {
            QVERIFY2(x.waitForWindow(QStringLiteral("pegjump"), 1).isEmpty(),
                     "the end message came before the end");
            QStringList typed = path(cursor, from);
            typed << QStringLiteral("space") << path(from, to)
                  << (jumps % 2 ? QStringLiteral("Return") : QStringLiteral("space"));
            keys(x, typed);
            cursor = to;
            at(expected, from.x(), from.y()) = u'.';
            at(expected, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2) = u'.';
            at(expected, to.x(), to.y()) = u'#';
            ++jumps;
            if (jumps < 31) {
                QVERIFY2(shows(expected),
                         qPrintable(QStringLiteral("after jump %1: ").arg(jumps) + seen));
            }
        }
        // The message box of the end, captioned with the program's title; one peg left.
        const QString message = x.waitForWindow(QStringLiteral("pegjump"), 20000);
        QVERIFY2(!message.isEmpty(), "no end message after the last jump");
        x.focus(message);
        keys(x, {"Return"});
        QVERIFY2(x.waitForWindowGone(QStringLiteral("pegjump")), "the end message stays");
        QVERIFY2(shows(expected), qPrintable(QStringLiteral("at the end: ") + seen));
        QCOMPARE(seen.count(u'#'), 1);
    }
};

QTEST_MAIN(TestPegjumpE2E)
#include "test_pegjump_e2e.moc"
