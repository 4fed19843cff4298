#include "keyboard/focus_frame.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace keyboard {

namespace {

// Dark outside, light inside, as the keyboard cursor draws; one pixel each, so that
// the LEDs at the edge still show in the middle.
constexpr int lineWidth = 1;
constexpr int ringWidth = 2 * lineWidth;

} // namespace

FocusFrame::FocusFrame(QWidget& display) : QWidget(&display), display_(display) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (display.focusPolicy() == Qt::NoFocus) {
        display.setFocusPolicy(Qt::TabFocus);
    }
    display.installEventFilter(this);
    place();
    // Hidden on purpose: shown with its window it would appear before any focus.
    hide();
}

void FocusFrame::place() {
    setGeometry(display_.rect());
    // Only the ring is this widget's: the display repaints its LEDs inside without it.
    const QRect outer = rect();
    setMask(QRegion(outer).subtracted(
        QRegion(outer.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth))));
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &display_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            place();
            show();
            raise();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, Qt::black);
    painter.fillRect(r.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth),
                     QColor(0xFF, 0xD0, 0x00));
}

} // namespace keyboard
