#include "modal_input.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// Once the dialog has finished, takes the input the system delivers to the program's
// windows and keeps it until it is destroyed, when it posts it again in its order.
class LateInputHold final : public QObject {
public:
    explicit LateInputHold(QDialog& dialog) {
        connect(&dialog, &QDialog::finished, this, [this] {
            if (!holding_) {
                holding_ = true;
                QCoreApplication::instance()->installEventFilter(this);
            }
        });
    }
    ~LateInputHold() override {
        if (holding_) {
            QCoreApplication::instance()->removeEventFilter(this);
        }
        for (auto& [receiver, event] : held_) {
            if (receiver) {
                QCoreApplication::postEvent(receiver, event.release());
            }
        }
    }
    LateInputHold(const LateInputHold&) = delete;
    LateInputHold& operator=(const LateInputHold&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // The system's input arrives at a window first, which hands it to its widgets;
        // input posted again is no longer spontaneous and passes.
        if (!event->spontaneous() || !receiver->isWindowType() || !isUserInput(event->type())) {
            return false;
        }
        held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    bool holding_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

} // namespace

int execHoldingLateInput(QDialog& dialog) {
    LateInputHold hold(dialog);
    return dialog.exec();
}

} // namespace platform
