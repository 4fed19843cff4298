#pragma once

#include "dbus/program_object.h"

#include <QDBusContext>
#include <QStringList>

namespace pegjump {

class frmMain;

// The game's commands on the session bus, on /, beside Quit.
class GameBus : public glimmradbus::ProgramObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit GameBus(frmMain& window);

public Q_SLOTS:
    void NewGame();
    void Jump(int fromX, int fromY, int toX, int toY);
    QStringList Board();

private:
    frmMain& window_;
};

} // namespace pegjump
