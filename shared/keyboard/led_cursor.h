#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

class usrGlimmra;

namespace keyboard {

// A keyboard cursor on an LED widget, for playing and painting without a mouse. The
// arrow keys move it from LED to LED, Space and Return act on its LED, Escape cancels.
// It lies over the widget as a frame around its LED, drawn only while the widget has
// the focus and not after a mouse press until the next key, and leaves the widget's
// own drawing and its mouse events alone.
class LedCursor final : public QWidget {
    Q_OBJECT

public:
    // Makes the widget reachable with Tab (a click does not take the focus, so the
    // mouse works as before).
    explicit LedCursor(usrGlimmra& widget);

    QPoint Cell() const { return cell_; }
    void SetCell(QPoint cell);
    // A second, dashed frame on another LED (the peg in hand), or none.
    void SetMark(std::optional<QPoint> mark);
    // The LEDs the cursor may stand on; an arrow skips the others in its direction.
    void SetAllowed(std::function<bool(QPoint)> allowed) { allowed_ = std::move(allowed); }
    // Whether Space or Return is held down now.
    bool Held() const { return held_; }

signals:
    // An arrow key moved the cursor.
    void Moved(QPoint cell);
    // The widget got the focus; the cursor stands on this cell.
    void Entered(QPoint cell);
    // Space or Return went down (not a repeat); the modifier mask, 1 Shift, 2 Ctrl, 4 Alt.
    void Activated(int shift);
    // The key that went down was let go.
    void Released();
    // Escape.
    void Cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool key(QKeyEvent* event);
    void showIfFocused();
    void place();
    void step(int dx, int dy);
    QRect frameOf(QPoint cell) const;

    usrGlimmra& widget_;
    QPoint cell_{0, 0};
    std::optional<QPoint> mark_;
    std::function<bool(QPoint)> allowed_;
    bool held_ = false;
    bool mouseUsed_ = false;
};

} // namespace keyboard
