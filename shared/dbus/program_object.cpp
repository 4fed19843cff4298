#include "program_object.h"

#include "program_adaptor.h"

#include <QTimer>
#include <QWidget>

namespace glimmradbus {

ProgramObject::ProgramObject(QWidget& window) : QObject(&window), window_(&window) {
    new ProgramAdaptor(this);
}

void ProgramObject::Quit() {
    // Once the answer has gone out: a question about unsaved changes waits in its own
    // event loop, and the caller should not wait for the user.
    QTimer::singleShot(0, window_, [window = window_] {
        if (window) {
            window->close();
        }
    });
}

} // namespace glimmradbus
