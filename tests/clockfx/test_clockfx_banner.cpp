// The banner moves what the widget shows one column a tick, over whatever the clock
// left there. Each frame must look as if the whole banner were printed again: one
// widget takes the banner's prints, a twin has every cell printed with PrintChar.
#include "clockfx/effects.h"
#include "fake_clock.h"
#include "print_whole.h"
#include <Glimmra/usrGlimmra.h>

#include <QTimer>
#include <QtTest>

namespace {

class WidgetDisplay final : public clockfx::Display {
public:
    WidgetDisplay(usrGlimmra& widget, bool whole) : widget_(widget), whole_(whole) {}
    void PrintText(int x, int y, const QString& text) override {
        if (whole_) {
            testsupport::printWhole(widget_, x, y, text);
        } else {
            widget_.PrintText(x, y, text);
        }
    }
    int Columns() const override { return widget_.Columns(); }

private:
    usrGlimmra& widget_;
    bool whole_;
};

struct Clock {
    explicit Clock(bool whole) : display(widget, whole) {
        widget.ApplyDesign({{"columns", 48}, {"rows", 7}, {"backcolor", 0x404040}});
        widget.resize(487, 77);
        timer1.setInterval(250);
        timer2.setInterval(50);
        timer3.setInterval(10);
        timer1.start();
        clock.time = {2006, 3, 1, 12, 34, 56};
    }
    usrGlimmra widget;
    WidgetDisplay display;
    testsupport::FakeClock clock;
    QTimer timer1;
    QTimer timer2;
    QTimer timer3;
    clockfx::Effects effects{display, clock, timer1, timer2, timer3};
};

} // namespace

class TestClockfxBanner : public QObject {
    Q_OBJECT

private slots:
    void everyFrameAsIfPrintedWhole() {
        Clock moved(false);
        Clock whole(true);
        for (Clock* c : {&moved, &whole}) {
            c->effects.ClockTick();
            for (int i = 0; i < 20 && c->timer2.isActive(); ++i) {
                c->effects.RollTick();
            }
            c->effects.StartBanner();
        }
        int frames = 0;
        while (moved.timer3.isActive()) {
            QVERIFY(frames < 1000);
            moved.effects.BannerTick();
            whole.effects.BannerTick();
            ++frames;
            QCOMPARE(moved.effects.bannerX(), whole.effects.bannerX());
            QCOMPARE(testsupport::ledPattern(moved.widget), testsupport::ledPattern(whole.widget));
            QCOMPARE(moved.widget.TextLines(), whole.widget.TextLines());
            if (testsupport::devicePixels(moved.widget.grab()) !=
                testsupport::devicePixels(whole.widget.grab())) {
                QFAIL(qPrintable(QStringLiteral("frame %1: the picture differs").arg(frames)));
            }
        }
        QCOMPARE(frames, 48 + 90 + 1);
    }
};

QTEST_MAIN(TestClockfxBanner)
#include "test_clockfx_banner.moc"
