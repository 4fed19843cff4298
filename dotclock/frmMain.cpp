#include "dotclock/frmMain.h"

#include "platform/clock.h"
#include <Glimmra/usrGlimmra.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QTimer>

namespace dotclock {

static QTimer* makeTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    // Without the default 5 % slack: an interval restarted by a key lasts its length.
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

frmMain::frmMain(platform::Dialogs& dialogs, const platform::Clock& clock, QWidget* parent)
    : ClockWindow({{QStringLiteral("columns"), 60},
                   {QStringLiteral("rows"), 15},
                   {QStringLiteral("backcolor"), 0x404040}},
                  60, 240, parent),
      clock_(clock), Timer1(makeTimer(this)),
      keys_(*usrGlimmra1, *Timer1, dialogs, [this] { usrGlimmra1->PrintText(0, 0, hintText); }) {
    setWindowTitle(caption);

    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);

    // The seconds would keep a screen reader talking: the clock tells its news once a
    // minute through its name, and its text can be read at any time.
    glimmra::SetAccessibleTextEvents(*usrGlimmra1, false);
    usrGlimmra1->setAccessibleName(QStringLiteral("Datum und Uhrzeit"));

    Form_Load();
    Timer1->start();
}

void frmMain::Form_Load() {
    keys_.ApplyStartColors();
    usrGlimmra1->PrintText(0, 0, titleText);
}

void frmMain::Timer1_Timer() {
    const platform::LocalDateTime now = clock_.now();
    usrGlimmra1->PrintText(0, 0, platform::dateText(now));
    usrGlimmra1->PrintText(6, 8, platform::timeText(now));
    const QString name = QStringLiteral("Datum und Uhrzeit: %1, %2")
                             .arg(platform::dateText(now), platform::timeText(now).left(5));
    if (usrGlimmra1->accessibleName() != name) {
        usrGlimmra1->setAccessibleName(name);
        glimmra::AnnounceAccessible(*usrGlimmra1);
    }
}

void frmMain::Form_KeyDown(int KeyCode, int Shift) {
    keys_.KeyDown(KeyCode, Shift);
}

void frmMain::usrGlimmra1_MouseDown(int, int, float, float) {
    usrGlimmra1->PrintText(0, 0, hintText);
}

} // namespace dotclock
