#include "filled_shape.h"

#include "palette.h"

#include <QPainter>

namespace dotpaint {

FilledShape::FilledShape(platform::Color fill, bool outline, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleDescription(ColorName(fill_));
}

void FilledShape::SetFillColor(platform::Color color) {
    if (color != fill_) {
        fill_ = color;
        setAccessibleDescription(ColorName(fill_));
        update();
    }
}

void FilledShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), platform::toQColor(fill_));
    if (outline_) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace dotpaint
