// The real program under Xvfb: pick a colour with a real click, drag across the canvas,
// then clear to a Shift-picked white. The places come from the window's twips layout.
#include "xsession.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cmath>

namespace {

constexpr int twipsPerPixel = 15;
int px(double twips) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// The centre of LED (x, y) of a widget whose LED area starts at `origin` with `size`,
// kept off the first pixel of the cell, which may border on the neighbour.
QPoint ledCentre(QPoint origin, QSize size, int columns, int rows, int x, int y) {
    const int x0 = x * size.width() / columns;
    const int x1 = (x + 1) * size.width() / columns;
    const int y0 = y * size.height() / rows;
    const int y1 = (y + 1) * size.height() / rows;
    return origin + QPoint((x0 + x1) / 2, (y0 + y1) / 2);
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

} // namespace

class TestE2EDotpaint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dragPaintsInPickedRed();
    void clearToShiftPickedWhite();

private:
    QPoint canvasLed(int x, int y) const {
        // The canvas sits at 2040, 180 with a two-pixel sunken frame.
        const QSize size(px(outer_.width() - 2315) - 4, px(outer_.height() - 2275) - 4);
        return client_ + QPoint(px(2040) + 2, px(180) + 2) + ledCentre({}, size, 120, 120, x, y);
    }
    QPoint paletteLed(int x, int y) const {
        const int frameTop = px(outer_.height() - 1875);
        return client_ + QPoint(px(1080) + px(60), frameTop + px(180)) +
               ledCentre({}, QSize(px(4875), px(735)), 36, 6, x, y);
    }
    QPoint toolButton(int index) const {
        return client_ + QPoint(px(60) + px(480) + px(1155) / 2,
                                px(60) + px(300 + 360 * index) + px(375) / 2);
    }

    std::unique_ptr<e2e::XSession> session_;
    QString window_;
    QPoint client_; // top-left of the client area, below the menu bar
    QSizeF outer_;  // the window's outer size in twips
};

void TestE2EDotpaint::initTestCase() {
    session_ = std::make_unique<e2e::XSession>();
    QVERIFY2(session_->isRunning(), qPrintable(session_->error()));
    const QString program = qEnvironmentVariable("BIN_dotpaint");
    QVERIFY(!program.isEmpty());
    session_->launch(program);
    window_ = session_->waitForWindow(QStringLiteral("QX-Glimmra-Draw"), 60000);
    QVERIFY(!window_.isEmpty());
    QRect geometry = session_->geometry(window_);
    // The client area starts 5820 twips high; the menu bar is what the window has above it.
    const int menuBar = geometry.height() - px(5820);
    QVERIFY(menuBar > 0 && menuBar < 60);

    // Larger LEDs are easier to hit and to read back.
    session_->run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), window_,
                                              QStringLiteral("1000"), QStringLiteral("800")});
    QElapsedTimer timer;
    timer.start();
    while (geometry.size() != QSize(1000, 800) && timer.elapsed() < 20000) {
        e2e::pause(100);
        geometry = session_->geometry(window_);
    }
    QCOMPARE(geometry.size(), QSize(1000, 800));
    e2e::pause(1000); // the layout and its repaint follow the resize
    client_ = geometry.topLeft() + QPoint(0, menuBar);
    outer_ =
        QSizeF(geometry.width() * twipsPerPixel + 100, geometry.height() * twipsPerPixel + 500);

    // The places worked out above are where the program put its palette.
    auto paletteShown = [this] {
        const QImage shot = session_->screenshot();
        auto at = [&](int x, int y) {
            return e2e::XSession::rgbAt(shot, paletteLed(x, y).x(), paletteLed(x, y).y());
        };
        return near(at(0, 5), 0xFF0000) && near(at(35, 5), 0xFFFFFF) && near(at(5, 0), 0x0000FF);
    };
    timer.restart();
    bool shown = paletteShown();
    while (!shown && timer.elapsed() < 10000) {
        e2e::pause(200);
        shown = paletteShown();
    }
    QVERIFY(shown);
}

void TestE2EDotpaint::dragPaintsInPickedRed() {
    const QPoint red = paletteLed(0, 5);
    session_->click(red.x(), red.y(), 1);

    const int row = 30;
    const QPoint start = canvasLed(10, row);
    session_->moveMouse(start.x(), start.y());
    session_->mouseDown(1);
    for (int x = 11; x <= 60; ++x) {
        const QPoint p = canvasLed(x, row);
        session_->moveMouse(p.x(), p.y());
        if (x % 5 == 0) {
            // A loaded machine may merge motion events that queue up, which leaves a gap
            // as a fast drag does; at these LEDs the pointer rests long enough to be seen.
            e2e::pause(200);
        }
    }
    session_->mouseUp(1);

    // The LEDs the pointer rested on turn red; the rows beside the drag stay as they were.
    QImage shot;
    bool allRed = false;
    QElapsedTimer timer;
    timer.start();
    while (!allRed && timer.elapsed() < 10000) {
        e2e::pause(200);
        shot = session_->screenshot();
        allRed = true;
        for (int x = 10; x <= 60 && allRed; x += 5) {
            const QPoint p = canvasLed(x, row);
            allRed = near(e2e::XSession::rgbAt(shot, p.x(), p.y()), 0xFF0000);
        }
    }
    QVERIFY(allRed);
    for (const int x : {10, 35, 60}) {
        const QPoint above = canvasLed(x, row - 2);
        const QPoint below = canvasLed(x, row + 2);
        QVERIFY(!near(e2e::XSession::rgbAt(shot, above.x(), above.y()), 0xFF0000));
        QVERIFY(!near(e2e::XSession::rgbAt(shot, below.x(), below.y()), 0xFF0000));
    }
    const QPoint past = canvasLed(61, row);
    QVERIFY(!near(e2e::XSession::rgbAt(shot, past.x(), past.y()), 0xFF0000));
}

void TestE2EDotpaint::clearToShiftPickedWhite() {
    const QPoint white = paletteLed(35, 5);
    session_->moveMouse(white.x(), white.y());
    session_->run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift")});
    session_->click(white.x(), white.y(), 1);
    session_->run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("shift")});
    const QPoint cls = toolButton(2);
    session_->click(cls.x(), cls.y(), 1);

    // The whole canvas, the red drag included, shows white.
    bool allWhite = false;
    QPoint failed;
    QElapsedTimer timer;
    timer.start();
    while (!allWhite && timer.elapsed() < 10000) {
        e2e::pause(200);
        const QImage shot = session_->screenshot();
        allWhite = true;
        for (int y = 0; y < 120 && allWhite; y += 3) {
            for (int x = 0; x < 120 && allWhite; x += 3) {
                const QPoint p = canvasLed(x, y);
                if (!near(e2e::XSession::rgbAt(shot, p.x(), p.y()), 0xFFFFFF)) {
                    allWhite = false;
                    failed = QPoint(x, y);
                }
            }
        }
        const QPoint drag = canvasLed(30, 30);
        allWhite = allWhite && near(e2e::XSession::rgbAt(shot, drag.x(), drag.y()), 0xFFFFFF);
    }
    QVERIFY2(allWhite,
             qPrintable(QStringLiteral("LED %1, %2 is not white").arg(failed.x()).arg(failed.y())));
}

QTEST_MAIN(TestE2EDotpaint)
#include "test_e2e_dotpaint.moc"
