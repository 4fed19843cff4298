#pragma once

#include <QWidget>

namespace keyboard {

// A frame around a display that the keyboard can reach, drawn only while the display
// has the focus, in the look of the keyboard cursor's frames. It lies over the
// display's edge alone, so the display's drawing and mouse events stay as they are.
class FocusFrame final : public QWidget {
    Q_OBJECT

public:
    // Makes a display that takes no focus reachable with Tab; a click does not take the
    // focus. A control that takes it keeps its own policy.
    explicit FocusFrame(QWidget& display);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QWidget& display_;
};

} // namespace keyboard
