#include "frame.h"

#include <QPainter>
#include <QStyle>

namespace platform {

namespace {
// The caption's distance from the frame's left edge, and its margin on either side.
constexpr int captionLeft = 6;
constexpr int captionPadding = 2;
constexpr double cornerRadius = 2;
} // namespace

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

int Frame::captionRight() const {
    return captionLeft + 2 * captionPadding + fontMetrics().horizontalAdvance(title());
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineTop = metrics.height() / 2;

    // A thin line in the palette's frame colour; the styles' own group-box frames
    // would leave the caption above the line.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(
        QRectF(rect().adjusted(0, lineTop, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
        cornerRadius);

    if (title().isEmpty()) {
        return;
    }
    const QRect caption(captionLeft + captionPadding, 0, metrics.horizontalAdvance(title()),
                        metrics.height());
    painter.fillRect(caption.adjusted(-captionPadding, 0, captionPadding, 0),
                     palette().brush(QPalette::Window));
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

} // namespace platform
