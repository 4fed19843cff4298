#include "clockfx/frmMain.h"

#include <Glimmra/usrGlimmra.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QTimer>

namespace clockfx {

class frmMain::WidgetDisplay final : public Display {
public:
    explicit WidgetDisplay(usrGlimmra& widget) : widget_(widget) {}
    void PrintText(int x, int y, const QString& text) override { widget_.PrintText(x, y, text); }
    int Columns() const override { return widget_.Columns(); }

private:
    usrGlimmra& widget_;
};

static QTimer* makeTimer(QObject* parent, const char* name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    // Without the default 5 % slack: an interval restarted by a key lasts its length.
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

frmMain::frmMain(platform::Dialogs& dialogs, const platform::Clock& clock, QWidget* parent)
    : ClockWindow({{QStringLiteral("columns"), 48},
                   {QStringLiteral("rows"), 7},
                   {QStringLiteral("backcolor"), 0x808080},
                   {QStringLiteral("borderstyle"), 0}},
                  180, 240, parent),
      Timer1(makeTimer(this, "Timer1", 250)), Timer2(makeTimer(this, "Timer2", 50)),
      Timer3(makeTimer(this, "Timer3", 10)),
      display_(std::make_unique<WidgetDisplay>(*usrGlimmra1)),
      effects_(*display_, clock, *Timer1, *Timer2, *Timer3),
      keys_(*usrGlimmra1, *Timer1, dialogs, [this] { effects_.StartBanner(); }) {
    setWindowTitle(caption);

    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);
    connect(Timer3, &QTimer::timeout, this, &frmMain::Timer3_Timer);
    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);

    // Rolling digits and the banner would keep a screen reader talking: the clock tells
    // the time once a minute through its name, and its text can be read at any time.
    glimmra::SetAccessibleTextEvents(*usrGlimmra1, false);
    usrGlimmra1->setAccessibleName(QStringLiteral("Uhrzeit"));

    Form_Load();
    Timer1->start();
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    // Nothing is printed: the display stays dark until the first clock tick.
    keys_.ApplyStartColors();
}

void frmMain::Timer1_Timer() {
    effects_.ClockTick();
    const QString latest = effects_.latestTime();
    if (!latest.isEmpty()) {
        // The settled time, never a frame of the rolling digits or the banner.
        glimmra::SetAccessibleText(*usrGlimmra1, latest);
        const QString name = QStringLiteral("Uhrzeit: %1").arg(latest.left(5));
        if (usrGlimmra1->accessibleName() != name) {
            usrGlimmra1->setAccessibleName(name);
            glimmra::AnnounceAccessible(*usrGlimmra1);
        }
    }
}
void frmMain::Timer2_Timer() {
    effects_.RollTick();
}
void frmMain::Timer3_Timer() {
    effects_.BannerTick();
}

void frmMain::Form_KeyDown(int KeyCode, int Shift) {
    keys_.KeyDown(KeyCode, Shift);
}

void frmMain::usrGlimmra1_MouseDown(int, int, float, float) {
    // Timer1 stays on, so the banner's first tick finds it on and takes over.
    effects_.StartBanner();
}

} // namespace clockfx
