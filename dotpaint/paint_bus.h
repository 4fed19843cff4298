#pragma once

#include "dbus/bus_colours.h"
#include "dbus/program_object.h"

#include <QDBusContext>

namespace dotpaint {

class frmMain;

// The canvas's commands on the session bus, on /, beside Quit; each goes through the
// window's handlers or does what they do.
class PaintBus : public glimmradbus::ProgramObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit PaintBus(frmMain& window);

public Q_SLOTS:
    void SetLed(int x, int y, uint colour);
    void Clear();
    void PrintText(int x, int y, const QString& text);
    void Shift(const QString& direction);
    void SetColors(const glimmradbus::ColourMap& colours);

private:
    bool onCanvas(int x, int y);

    frmMain& window_;
};

} // namespace dotpaint
