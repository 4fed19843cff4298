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

} // namespace

class TestPegjumpE2E : public QObject {
    Q_OBJECT

private slots:
    void dragAPegIntoTheCentre() {
        e2e::XSession x;
        QVERIFY2(x.isRunning(), qPrintable(x.error()));
        const QString program = qEnvironmentVariable("BIN_pegjump");
        QVERIFY(!program.isEmpty());
        QVERIFY(x.launch(program));
        const QString id = x.waitForWindow(caption, 60000);
        QVERIFY2(!id.isEmpty(), "the game window did not appear");
        const QRect window = x.geometry(id);

        const QString start =
            QStringLiteral("--###--/--###--/#######/###.###/#######/--###--/--###--/");
        Board board;
        QVERIFY2(e2e::waitUntil(
                     [&] {
                         const QImage shot = x.screenshot();
                         board = locate(shot, window);
                         return !board.pegs.isEmpty() && pictureOf(shot, board) == start;
                     },
                     30000),
                 "the start position is not on the screen");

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
};

QTEST_MAIN(TestPegjumpE2E)
#include "test_pegjump_e2e.moc"
