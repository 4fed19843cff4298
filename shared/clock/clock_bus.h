#pragma once

#include "dbus/program_object.h"

#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <functional>

class usrGlimmra;

namespace clockkeys {

class KeyScheme;

// The clocks' commands on the session bus, on /: the colours and the shape that F2 to
// F7 step, set to a palette index or shape at once, and (clockfx) the banner that a
// press on the display starts. Quit comes with it, as on every program.
class ClockBus : public glimmradbus::ProgramObject, protected QDBusContext {
    Q_OBJECT
public:
    // `banner` is what a press on the display starts; null where the clock has none.
    ClockBus(QWidget& window, usrGlimmra& display, KeyScheme& keys,
             std::function<void()> banner = {});

public Q_SLOTS:
    void SetColors(const QMap<QString, int>& colours);
    void SetShape(int shape);
    void ShowBanner();

private:
    usrGlimmra& display_;
    KeyScheme& keys_;
    std::function<void()> banner_;
};

} // namespace clockkeys
