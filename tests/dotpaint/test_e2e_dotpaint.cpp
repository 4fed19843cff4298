// The real program under Xvfb: pick a colour with a real click, drag across the canvas,
// then clear to a Shift-picked white; write texts with input queued behind the text box.
// The places come from the window's twips layout.
#include <Glimmra/charset.h>
#include "xsession.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cmath>
#include <csignal>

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
    void inputQueuedBehindTheTextBox_data();
    void inputQueuedBehindTheTextBox();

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

    // How many LEDs of the canvas differ from `text` written in red at (x0, y0), counting
    // every other LED as one that must be unlit; a painted LED may be left out.
    int textMismatches(const QImage& shot, int x0, int y0, const QString& text,
                       QPoint leftOut = {-1, -1}) const;

    std::unique_ptr<e2e::XSession> session_;
    QProcess* process_ = nullptr;
    QString window_;
    QPoint client_; // top-left of the client area, below the menu bar
    QSizeF outer_;  // the window's outer size in twips
};

void TestE2EDotpaint::initTestCase() {
    session_ = std::make_unique<e2e::XSession>();
    QVERIFY2(session_->isRunning(), qPrintable(session_->error()));
    const QString program = qEnvironmentVariable("BIN_dotpaint");
    QVERIFY(!program.isEmpty());
    process_ = session_->launch(program);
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

int TestE2EDotpaint::textMismatches(const QImage& shot, int x0, int y0, const QString& text,
                                    QPoint leftOut) const {
    int wrong = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (QPoint(x, y) == leftOut) {
                continue;
            }
            bool lit = false;
            const int cell = (x - x0) / 6;
            if (x >= x0 && y >= y0 && y < y0 + 8 && cell < text.size()) {
                const glimmra::Glyph& g = glimmra::Charset::builtin().glyph(text[cell].toLatin1());
                lit = (g[static_cast<std::size_t>((x - x0) % 6)] >> (y - y0)) & 1;
            }
            const QPoint p = canvasLed(x, y);
            if (near(e2e::XSession::rgbAt(shot, p.x(), p.y()), 0xFF0000) != lit) {
                ++wrong;
            }
        }
    }
    return wrong;
}

void TestE2EDotpaint::inputQueuedBehindTheTextBox_data() {
    QTest::addColumn<bool>("onCls"); // the click queued behind Return: on "CLS", or the canvas
    QTest::newRow("Return and a click on the canvas") << false;
    QTest::newRow("Return and a click on CLS") << true;
}

// The program is stopped while Return and a click are sent, so both wait in its queue
// together, as with a slow machine or a quick user. The text is written first; the click
// is handled after it, still with the TEXT tool where it falls on the canvas.
void TestE2EDotpaint::inputQueuedBehindTheTextBox() {
    QFETCH(bool, onCls);
    const QString title = QStringLiteral("dotpaint");
    const qint64 pid = process_->processId();
    QVERIFY(pid > 0);
    // Red text on a cleared canvas.
    const QPoint red = paletteLed(0, 5);
    session_->click(red.x(), red.y(), 1);
    const QPoint cls = toolButton(2);
    session_->click(cls.x(), cls.y(), 1);
    const QPoint text = toolButton(1);
    session_->click(text.x(), text.y(), 1);
    const QPoint first = canvasLed(10, 20);
    session_->click(first.x(), first.y(), 1);
    const QString box = session_->waitForWindow(title, 20000);
    QVERIFY2(!box.isEmpty(), "no text box");
    session_->focus(box);
    session_->type(QStringLiteral("AAAA"));

    QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
    session_->key(QStringLiteral("Return"));
    const QPoint second = onCls ? cls : canvasLed(16, 10);
    session_->click(second.x(), second.y(), 1);
    QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);

    QImage shot;
    auto shows = [&](int x0, int y0, const QString& t, QPoint leftOut = {-1, -1}) {
        return e2e::waitUntil(
            [&] {
                shot = session_->screenshot();
                return textMismatches(shot, x0, y0, t, leftOut) == 0;
            },
            20000);
    };
    if (onCls) {
        // The box is gone, the text was written and then cleared. A painted LED after it
        // shows when all of that has been handled.
        QVERIFY(session_->waitForWindowGone(title, 20000));
        const QPoint paint = canvasLed(100, 100);
        session_->click(paint.x(), paint.y(), 1);
        QVERIFY2(shows(0, 0, QString(), {100, 100}) &&
                     near(e2e::XSession::rgbAt(shot, paint.x(), paint.y()), 0xFF0000),
                 qPrintable(QStringLiteral("%1 LEDs are wrong on the cleared canvas")
                                .arg(textMismatches(shot, 0, 0, QString(), {100, 100}))));
        return;
    }
    // The first text is on the canvas while the click behind it asks for the next one.
    QVERIFY2(shows(10, 20, QStringLiteral("AAAA")),
             qPrintable(QStringLiteral("%1 LEDs differ from the first text")
                            .arg(textMismatches(shot, 10, 20, QStringLiteral("AAAA")))));
    const QString next = session_->waitForWindow(title, 20000);
    QVERIFY2(!next.isEmpty(), "the click behind Return asked for no text");
    session_->focus(next);
    session_->type(QStringLiteral("BB"));
    session_->key(QStringLiteral("Return"));
    QVERIFY(session_->waitForWindowGone(title, 20000));
    e2e::pause(300);
    shot = session_->screenshot();
    int wrong = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inFirst = x >= 10 && x < 34 && y >= 20 && y < 28;
            const bool inSecond = x >= 16 && x < 28 && y >= 10 && y < 18;
            const glimmra::Glyph& g = glimmra::Charset::builtin().glyph(inFirst ? 'A' : 'B');
            const bool lit = (inFirst && ((g[std::size_t((x - 10) % 6)] >> (y - 20)) & 1)) ||
                             (inSecond && ((g[std::size_t((x - 16) % 6)] >> (y - 10)) & 1));
            const QPoint p = canvasLed(x, y);
            wrong += near(e2e::XSession::rgbAt(shot, p.x(), p.y()), 0xFF0000) != lit;
        }
    }
    QCOMPARE(wrong, 0);
}

QTEST_MAIN(TestE2EDotpaint)
#include "test_e2e_dotpaint.moc"
