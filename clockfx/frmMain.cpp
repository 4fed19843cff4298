#include "clockfx/frmMain.h"

#include "glimmra/usrGlimmra.h"
#include "platform/input.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace clockfx {

class frmMain::WidgetDisplay final : public Display {
public:
    explicit WidgetDisplay(usrGlimmra& widget) : widget_(widget) {}
    void PrintText(int x, int y, const QString& text) override { widget_.PrintText(x, y, text); }
    int Columns() const override { return widget_.Columns(); }

private:
    usrGlimmra& widget_;
};

static usrGlimmra* makeWidget(QWidget* parent) {
    auto* widget = new usrGlimmra(parent);
    widget->setObjectName(QStringLiteral("usrGlimmra1"));
    widget->ApplyDesign({{QStringLiteral("columns"), 48},
                         {QStringLiteral("rows"), 7},
                         {QStringLiteral("backcolor"), 0x808080},
                         {QStringLiteral("borderstyle"), 0}});
    platform::placeTwips(widget, 180, 240, 3495, 1335);
    return widget;
}

static QTimer* makeTimer(QObject* parent, const char* name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

frmMain::frmMain(platform::Dialogs& dialogs, const platform::Clock& clock, QWidget* parent)
    : QMainWindow(parent),
      // The widget sits on a plain client widget, so that the layout alone places it.
      usrGlimmra1(makeWidget(new QWidget(this))), Timer1(makeTimer(this, "Timer1", 250)),
      Timer2(makeTimer(this, "Timer2", 50)), Timer3(makeTimer(this, "Timer3", 10)),
      display_(std::make_unique<WidgetDisplay>(*usrGlimmra1)),
      effects_(*display_, clock, *Timer1, *Timer2, *Timer3),
      keys_(*usrGlimmra1, *Timer1, dialogs, [this] { effects_.StartBanner(); }) {
    setCentralWidget(usrGlimmra1->parentWidget());
    setWindowTitle(caption);
    platform::setClientSizeTwips(this, 4680, 1965);
    // Key preview: keys that reach the widget are handled by the window first.
    usrGlimmra1->installEventFilter(this);

    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);
    connect(Timer3, &QTimer::timeout, this, &frmMain::Timer3_Timer);
    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);

    Form_Load();
    Timer1->start();
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    // Nothing is printed: the display stays dark until the first clock tick.
    keys_.ApplyStartColors();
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
    effects_.ClockTick();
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

} // namespace clockfx
