/*
 * Makes the LED item available to QML as a Glimmra 1.0 type.
 */
#include <Glimmra/glimmra_quick.h>

#include "led_matrix_item.h"

#include <QtQml/qqml.h>

namespace glimmra {

void registerQmlTypes() {
    // Initialised once, even with concurrent callers, so repeat calls register nothing.
    static const bool registered = [] {
        qmlRegisterModule("Glimmra", 1, 0);
        qmlRegisterType<quick::LedMatrixItem>("Glimmra", 1, 0, "LedMatrix");
        return true;
    }();
    (void)registered;
}

} // namespace glimmra
