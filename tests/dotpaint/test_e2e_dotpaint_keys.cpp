// A picture painted with the keyboard alone in the real program under Xvfb: colours
// picked on the palette with Space and Ctrl+Space, the canvas cleared with the CLS
// button reached by Tab, lines drawn by holding Space while moving, one LED painted over
// with Shift+Space; then the whole canvas is read back from the screen.
#include "xsession.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>
#include <cmath>

namespace {

constexpr int twipsPerPixel = 15;
int px(double twips) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// Keys in one go, each name as xdotool spells it, repeated `times`.
void keys(e2e::XSession& x, const QString& name, int times = 1) {
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    for (int i = 0; i < times; ++i) {
        args << name;
    }
    x.run(QStringLiteral("xdotool"), args);
    e2e::pause(150);
}

void hold(e2e::XSession& x, const QString& name, bool down) {
    x.run(QStringLiteral("xdotool"),
          {down ? QStringLiteral("keydown") : QStringLiteral("keyup"), name});
    e2e::pause(100);
}

} // namespace

class TestE2EDotpaintKeys : public QObject {
    Q_OBJECT

private slots:
    void paintAPictureByKeys();
};

void TestE2EDotpaintKeys::paintAPictureByKeys() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    const QString program = qEnvironmentVariable("BIN_dotpaint");
    QVERIFY(!program.isEmpty());
    QVERIFY(x.launch(program));
    const QString window = x.waitForWindow(QStringLiteral("QX-Glimmra-Draw"), 60000);
    QVERIFY(!window.isEmpty());
    QRect geometry = x.geometry(window);
    const int menuBar = geometry.height() - px(5820);
    QVERIFY(menuBar > 0 && menuBar < 60);
    // Larger LEDs are easier to read back.
    x.run(QStringLiteral("xdotool"),
          {QStringLiteral("windowsize"), window, QStringLiteral("1000"), QStringLiteral("800")});
    QVERIFY(e2e::waitUntil(
        [&] {
            geometry = x.geometry(window);
            return geometry.size() == QSize(1000, 800);
        },
        20000));
    e2e::pause(1000);
    const QPoint client = geometry.topLeft() + QPoint(0, menuBar);
    const QSizeF outer(geometry.width() * twipsPerPixel + 100,
                       geometry.height() * twipsPerPixel + 500);
    // The canvas sits at 2040, 180 with a two-pixel sunken frame; its LEDs fill the rest.
    const QSize area(px(outer.width() - 2315) - 4, px(outer.height() - 2275) - 4);
    const auto led = [&](int cx, int cy) {
        const int x0 = cx * area.width() / 120;
        const int x1 = (cx + 1) * area.width() / 120;
        const int y0 = cy * area.height() / 120;
        const int y1 = (cy + 1) * area.height() / 120;
        return client + QPoint(px(2040) + 2, px(180) + 2) + QPoint((x0 + x1) / 2, (y0 + y1) / 2);
    };

    // The canvas has the focus first, its cursor in the middle, at LED 60, 60.
    x.focus(window);
    // Tab past the seven buttons and the two boxes to the palette; its cursor starts at
    // black in the top left corner. Red inside, white as the background.
    keys(x, QStringLiteral("Tab"), 10);
    keys(x, QStringLiteral("Down"), 5);
    keys(x, QStringLiteral("space"));
    keys(x, QStringLiteral("Right"), 35);
    keys(x, QStringLiteral("ctrl+space"));
    // Tab on to the canvas, then to "CLS", which clears to the white; back again.
    keys(x, QStringLiteral("Tab"));
    keys(x, QStringLiteral("Tab"), 3);
    keys(x, QStringLiteral("space"));
    keys(x, QStringLiteral("shift+Tab"), 3);
    const QImage withCursor = x.screenshot();

    // A line right from 60, 60 to 69, 60; a line down from 60, 62 to 60, 67; then
    // 65, 60 painted over in the background colour.
    QSet<QPair<int, int>> red;
    hold(x, QStringLiteral("space"), true);
    keys(x, QStringLiteral("Right"), 9);
    hold(x, QStringLiteral("space"), false);
    for (int cx = 60; cx <= 69; ++cx) {
        red.insert({cx, 60});
    }
    keys(x, QStringLiteral("Down"), 2);
    keys(x, QStringLiteral("Left"), 9);
    hold(x, QStringLiteral("space"), true);
    keys(x, QStringLiteral("Down"), 5);
    hold(x, QStringLiteral("space"), false);
    for (int cy = 62; cy <= 67; ++cy) {
        red.insert({60, cy});
    }
    keys(x, QStringLiteral("Up"), 7);
    keys(x, QStringLiteral("Right"), 5);
    keys(x, QStringLiteral("shift+space"));
    red.remove({65, 60});
    // The cursor goes with the focus, so the picture is read without it.
    keys(x, QStringLiteral("Tab"));

    QString wrong;
    const bool painted = e2e::waitUntil(
        [&] {
            const QImage shot = x.screenshot();
            wrong.clear();
            for (int cy = 0; cy < 120; ++cy) {
                for (int cx = 0; cx < 120; ++cx) {
                    const QPoint p = led(cx, cy);
                    const QRgb want = red.contains({cx, cy}) ? 0xFF0000 : 0xFFFFFF;
                    if (!near(e2e::XSession::rgbAt(shot, p.x(), p.y()), want)) {
                        wrong += QStringLiteral(" %1,%2").arg(cx).arg(cy);
                    }
                }
            }
            return wrong.isEmpty();
        },
        20000);
    QVERIFY2(painted, qPrintable(QStringLiteral("LEDs not as painted:") + wrong.left(300)));

    // While the canvas had the focus its cursor framed LED 60, 60 in the cursor's yellow.
    const QPoint centre = led(60, 60);
    bool framed = false;
    for (int d = 2; d <= 12 && !framed; ++d) {
        const QRgb c = e2e::XSession::rgbAt(withCursor, centre.x() + d, centre.y());
        framed = qRed(c) > 0xE0 && qGreen(c) > 0xB0 && qGreen(c) < 0xE8 && qBlue(c) < 0x40;
    }
    QVERIFY2(framed, "no cursor on the canvas while it had the focus");
    if (!qEnvironmentVariableIsEmpty("DOTPAINT_KEYS_SHOT")) {
        withCursor.save(qEnvironmentVariable("DOTPAINT_KEYS_SHOT"));
    }
}

QTEST_MAIN(TestE2EDotpaintKeys)
#include "test_e2e_dotpaint_keys.moc"
