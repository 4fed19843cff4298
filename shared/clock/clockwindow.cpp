#include "clock/clockwindow.h"

#include "keyboard/focus_frame.h"
#include "platform/input.h"
#include "platform/twips.h"
#include <Glimmra/usrGlimmra.h>

#include <QKeyEvent>
#include <algorithm>

namespace clockkeys {

ClockWindow::ClockWindow(const QVariantMap& design, double left, double top, QWidget* parent)
    : QMainWindow(parent) {
    // The widget sits on a plain client widget, so that the layout alone places it.
    auto* client = new QWidget(this);
    usrGlimmra1 = new usrGlimmra(client);
    usrGlimmra1->setObjectName(QStringLiteral("usrGlimmra1"));
    usrGlimmra1->ApplyDesign(design);
    platform::placeTwips(usrGlimmra1, left, top, 3495, 1335);
    setCentralWidget(client);
    platform::setClientSizeTwips(this, 4680, 1965);
    platform::layOutOnRestore(this, [this] { Form_Resize(); });
    // Key preview: keys that reach the widget are handled by the window first.
    usrGlimmra1->installEventFilter(this);
    // The display takes the focus, so that a screen reader reads it when the window
    // becomes active.
    new keyboard::FocusFrame(*usrGlimmra1);
}

void ClockWindow::Form_Resize() {
    if (isMinimized()) {
        return;
    }
    // A window below the frame size would give a negative size; the widget gets 0.
    usrGlimmra1->SetTop(0);
    usrGlimmra1->SetLeft(0);
    usrGlimmra1->SetWidth(std::max(0.0, platform::outerWidthTwips(this) - 100));
    usrGlimmra1->SetHeight(std::max(0.0, platform::outerHeightTwips(this) - 500));
}

bool ClockWindow::event(QEvent* event) {
    // Taken before Qt's own key handling, so that Tab and the like reach the clock too.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(platform::virtualKeyCode(key), platform::modifierMask(key->modifiers()));
        return true;
    }
    return QMainWindow::event(event);
}

bool ClockWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == usrGlimmra1 && event->type() == QEvent::KeyPress) {
        return ClockWindow::event(event);
    }
    return QMainWindow::eventFilter(watched, event);
}

void ClockWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

} // namespace clockkeys
