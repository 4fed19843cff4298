#pragma once

#include <QGroupBox>

namespace platform {

// A frame with its caption on the frame line, as on a classic dialog: the line runs
// through the middle of the caption, so that places inside are measured from the top
// of the caption. Line and caption take their colours from the palette whenever they
// are painted, so that they follow it and its changes.
class Frame : public QGroupBox {
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);
    // Where the caption with its margin ends, in pixels from the frame's left edge: a
    // control on the frame line starts there at the earliest.
    int captionRight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
