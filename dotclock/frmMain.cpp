#include "dotclock/frmMain.h"

#include "glimmra/usrGlimmra.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace dotclock {

static usrGlimmra* makeWidget(QWidget* parent) {
    auto* widget = new usrGlimmra(parent);
    widget->setObjectName(QStringLiteral("usrGlimmra1"));
    widget->ApplyDesign({{QStringLiteral("columns"), 60},
                         {QStringLiteral("rows"), 15},
                         {QStringLiteral("backcolor"), 0x404040}});
    platform::placeTwips(widget, 60, 240, 3495, 1335);
    return widget;
}

static QTimer* makeTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    return timer;
}

frmMain::frmMain(platform::Dialogs& dialogs, const platform::Clock& clock, QWidget* parent)
    : QMainWindow(parent), clock_(clock),
      // The widget sits on a plain client widget, so that the layout alone places it.
      usrGlimmra1(makeWidget(new QWidget(this))), Timer1(makeTimer(this)),
      keys_(*usrGlimmra1, *Timer1, dialogs, [this] { usrGlimmra1->PrintText(0, 0, hintText); }) {
    setCentralWidget(usrGlimmra1->parentWidget());
    setWindowTitle(caption);
    platform::setClientSizeTwips(this, 4680, 1965);
    // Key preview: keys that reach the widget are handled by the window first.
    usrGlimmra1->installEventFilter(this);

    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);

    Form_Load();
    Timer1->start();
}

void frmMain::Form_Load() {
    keys_.ApplyStartColors();
    usrGlimmra1->PrintText(0, 0, titleText);
}

void frmMain::Form_Resize() {
    if (isMinimized()) {
        return;
    }
    // A window below the frame size would give a negative size; the widget gets 0.
    usrGlimmra1->SetTop(0);
    usrGlimmra1->SetLeft(0);
    usrGlimmra1->SetWidth(std::max(0.0, platform::outerWidthTwips(this) - 100));
    usrGlimmra1->SetHeight(std::max(0.0, platform::outerHeightTwips(this) - 500));
}

void frmMain::Timer1_Timer() {
    const platform::LocalDateTime now = clock_.now();
    usrGlimmra1->PrintText(0, 0, platform::dateText(now));
    usrGlimmra1->PrintText(6, 8, platform::timeText(now));
}

void frmMain::Form_KeyDown(int KeyCode, int Shift) {
    keys_.KeyDown(KeyCode, Shift);
}

void frmMain::usrGlimmra1_MouseDown(int, int, float, float) {
    usrGlimmra1->PrintText(0, 0, hintText);
}

bool frmMain::event(QEvent* event) {
    // Taken before Qt's own key handling, so that Tab and the like reach the clock too.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(platform::virtualKeyCode(key), platform::modifierMask(key->modifiers()));
        return true;
    }
    return QMainWindow::event(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == usrGlimmra1 && event->type() == QEvent::KeyPress) {
        return frmMain::event(event);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Restoring a minimised window brings no resize event of its own when the size stayed.
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    }
}

} // namespace dotclock
