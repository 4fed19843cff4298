#include "platform/text_fit.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace platform {

QFont designFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

int fontGrowth(const QWidget* widget) {
    return std::max(0, widget->fontMetrics().height() - QFontMetrics(designFont()).height());
}

int captionWidth(const QWidget* control, const QString& text) {
    const int advance = control->fontMetrics().horizontalAdvance(text);
    const QStyle* style = control->style();
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return style->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box) + advance + 2;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return advance + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    }
    if (qobject_cast<const QLineEdit*>(control)) {
        // The frame and the text margins on either side.
        return advance + 12;
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return advance + 2 * (label->margin() + label->frameWidth()) + 2;
    }
    return advance;
}

int captionHeight(const QWidget* control) {
    // A text box adds its frame and margins.
    return control->fontMetrics().height() + (qobject_cast<const QLineEdit*>(control) ? 6 : 0);
}

void growToCaption(QWidget* control, const QString& text) {
    QRect r = control->geometry();
    const int width = captionWidth(control, text);
    if (width > r.width()) {
        const auto* label = qobject_cast<const QLabel*>(control);
        const int more = width - r.width();
        if (label && (label->alignment() & Qt::AlignHCenter)) {
            r.adjust(-more / 2, 0, more - more / 2, 0);
        } else {
            r.setWidth(width);
        }
    }
    const int height = captionHeight(control);
    if (height > r.height()) {
        const int more = height - r.height();
        r.adjust(0, -more / 2, 0, more - more / 2);
    }
    // Inside its parent, where it fits there.
    if (const QWidget* parent = control->parentWidget()) {
        if (r.right() > parent->width() - 1) {
            r.moveRight(parent->width() - 1);
        }
        if (r.left() < 0) {
            r.moveLeft(0);
        }
    }
    control->setGeometry(r);
}

} // namespace platform
