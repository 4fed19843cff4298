#include "frame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

namespace {
// The caption's distance from the frame's left edge, and its margin on either side.
constexpr int captionLeft = 6;
constexpr int captionPadding = 2;
} // namespace

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineTop = metrics.height() / 2;

    QStyleOptionFrame line;
    line.initFrom(this);
    line.rect = rect().adjusted(0, lineTop, 0, 0);
    line.lineWidth = 1;
    line.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &line, &painter, this);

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
