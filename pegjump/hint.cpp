#include "hint.h"

namespace pegjump {

static QString number(float v) {
    // Whole LED numbers as plain digits; up to the widget's off-grid limit of 1e7.
    return QString::number(static_cast<double>(v), 'g', 9);
}

QString HintText(float x, float y, int jumpCount) {
    return QStringLiteral("Spalte=") + number(x) + QStringLiteral("   Zeile=") + number(y) +
           QStringLiteral("   Punkte=") + (jumpCount < 0 ? QString() : QStringLiteral(" ")) +
           QString::number(jumpCount);
}

} // namespace pegjump
