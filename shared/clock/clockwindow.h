#pragma once

#include <QMainWindow>
#include <QVariantMap>

class usrGlimmra;

namespace clockkeys {

// The window both clocks share: one LED widget that fills the client area, and key
// preview, so that every key press reaches Form_KeyDown before anything else.
class ClockWindow : public QMainWindow {
    Q_OBJECT

public:
    // Top 0, Left 0, the outer size less the frame; nothing while minimised.
    void Form_Resize();
    virtual void Form_KeyDown(int KeyCode, int Shift) = 0;
    // The clock's LED display, which the LED output mirrors.
    usrGlimmra* display() const { return usrGlimmra1; }

protected:
    // The widget's design values and its design place in twips; the first layout
    // replaces the place.
    ClockWindow(const QVariantMap& design, double left, double top, QWidget* parent);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    usrGlimmra* usrGlimmra1 = nullptr;
};

} // namespace clockkeys
