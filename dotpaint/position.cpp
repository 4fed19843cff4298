#include "position.h"

#include <cmath>

namespace dotpaint {

static QString numberText(float value) {
    // Whole numbers (what the widget reports) without a decimal part or exponent;
    // anything else in the usual decimal form.
    const double v = value;
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1.0e15) {
        return QString::number(static_cast<qint64>(v));
    }
    return QString::number(v);
}

QString PositionLine(const QString& label, float value) {
    return label + (QStringLiteral("  ") + numberText(value)).right(3);
}

} // namespace dotpaint
