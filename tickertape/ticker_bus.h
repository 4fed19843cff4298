#pragma once

#include "dbus/bus_colours.h"
#include "dbus/program_object.h"

#include <QDBusContext>
#include <QObject>

namespace tickertape {

class frmMain;

// The ticker's commands on the session bus, on /. Each does what its menu item does,
// through the window's own handlers; bad arguments answer an error, in German. Quit,
// here and in the interface every program has, closes the window as "Beenden" does.
class TickerBus : public glimmradbus::ProgramObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit TickerBus(frmMain& window);

public Q_SLOTS:
    void SetText(const QString& text);
    void LoadFile(const QString& path);
    void Start();
    void Pause();
    void Stop();
    void SetColors(const glimmradbus::ColourMap& colours);
    void SetShape(int shape);
    void SetCharSize(bool doubleWidth, bool doubleHeight);

private:
    // A read under way answers the call with an error, as the menu would hold it.
    bool refuseWhileReading();

    frmMain& window_;
};

} // namespace tickertape
