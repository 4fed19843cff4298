#include "keyboard/led_cursor.h"

#include "platform/input.h"
#include <Glimmra/usrGlimmra.h>

#include <QKeyEvent>
#include <QPainter>

namespace keyboard {

LedCursor::LedCursor(usrGlimmra& widget) : QWidget(&widget), widget_(widget) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    widget.setFocusPolicy(Qt::TabFocus);
    widget.installEventFilter(this);
    place();
    showIfFocused();
}

void LedCursor::place() {
    // Only as large as its frames: a change of the widget elsewhere does not repaint
    // it, nor the widget under it.
    QRect r = frameOf(cell_);
    if (mark_) {
        r |= frameOf(*mark_);
    }
    setGeometry(r);
    update();
}

void LedCursor::SetCell(QPoint cell) {
    if (cell == cell_) {
        return;
    }
    cell_ = cell;
    place();
}

void LedCursor::SetMark(std::optional<QPoint> mark) {
    mark_ = mark;
    place();
}

QRect LedCursor::frameOf(QPoint cell) const {
    // A little beyond the LED's cell, and never smaller than a finger's width of a
    // small LED, so that it shows on any colour around it.
    constexpr int smallest = 14;
    QRect r = widget_.LedRect(cell.x(), cell.y()).adjusted(-2, -2, 2, 2);
    if (r.width() < smallest) {
        r.adjust(-(smallest - r.width()) / 2, 0, (smallest - r.width() + 1) / 2, 0);
    }
    if (r.height() < smallest) {
        r.adjust(0, -(smallest - r.height()) / 2, 0, (smallest - r.height() + 1) / 2);
    }
    return r;
}

void LedCursor::step(int dx, int dy) {
    QPoint next = cell_;
    for (;;) {
        next += QPoint(dx, dy);
        if (next.x() < 0 || next.y() < 0 || next.x() >= widget_.Columns() ||
            next.y() >= widget_.Rows()) {
            return;
        }
        if (!allowed_ || allowed_(next)) {
            break;
        }
    }
    SetCell(next);
    emit Moved(cell_);
}

void LedCursor::showIfFocused() {
    // isHidden(), not isVisible(): before its window shows, the cursor must be hidden on
    // purpose, or it appears with the window.
    const bool shown = widget_.hasFocus() && !mouseUsed_;
    if (shown == isHidden()) {
        setVisible(shown);
        if (shown) {
            raise();
        }
    }
}

bool LedCursor::key(QKeyEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (press && mouseUsed_) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            mouseUsed_ = false;
            showIfFocused();
            break;
        default:
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (press) {
            const int k = event->key();
            step(k == Qt::Key_Left    ? -1
                 : k == Qt::Key_Right ? 1
                                      : 0,
                 k == Qt::Key_Up     ? -1
                 : k == Qt::Key_Down ? 1
                                     : 0);
        }
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key repeats; only its first press and its last release count.
        if (event->isAutoRepeat()) {
            return true;
        }
        if (press) {
            held_ = true;
            emit Activated(platform::modifierMask(event->modifiers()));
        } else if (held_) {
            held_ = false;
            emit Released();
        }
        return true;
    case Qt::Key_Escape:
        if (press) {
            emit Cancelled();
        }
        return true;
    default:
        return false;
    }
}

bool LedCursor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &widget_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            mouseUsed_ = false;
        }
        showIfFocused();
        emit Entered(cell_);
        break;
    }
    case QEvent::FocusOut:
        held_ = false;
        showIfFocused();
        break;
    case QEvent::MouseButtonPress:
        // A mouse user does not need the keyboard's cursor; the next key brings it back.
        mouseUsed_ = true;
        showIfFocused();
        break;
    case QEvent::Resize:
        place();
        break;
    default:
        break;
    }
    return false;
}

void LedCursor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto frame = [&](QPoint cell, Qt::PenStyle style) {
        const QRect r = frameOf(cell).translated(-pos()).adjusted(1, 1, -2, -2);
        // Dark outside, light inside: one of them stands out on any LED colour.
        painter.setPen(QPen(Qt::black, 2, style));
        painter.drawRect(r);
        painter.setPen(QPen(QColor(0xFF, 0xD0, 0x00), 2, style));
        painter.drawRect(r.adjusted(2, 2, -2, -2));
    };
    if (mark_) {
        frame(*mark_, Qt::DashLine);
    }
    frame(cell_, Qt::SolidLine);
}

} // namespace keyboard
