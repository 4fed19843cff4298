#include "input.h"

#include <QKeyEvent>

namespace platform {

int virtualKeyCode(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return vkF1 + (key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Space:
        return 0x20;
    default:
        break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key; // the same codes as ASCII digits and capitals
    }
    // Anything else: a code that no handler treats specially.
    return 0xFF;
}

} // namespace platform
