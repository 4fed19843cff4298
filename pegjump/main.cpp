#include "frmMain.h"
#include "game_bus.h"
#include "icon.h"

#include "about/command_line.h"
#include "about/program.h"
#include "dbus/bus_service.h"
#include "dbus/snapshot.h"
#include "ledoutput/led_output.h"

#include <QApplication>

int main(int argc, char** argv) {
    ledoutput::Arguments led;
    QString snapshot;
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QString::fromLatin1(pegjump::programTitle),
             QStringLiteral("Ein Steckspiel für eine Person auf einem Kreuz aus 33 LEDs.")},
            nullptr, &led, &snapshot)) {
        return *exitCode;
    }
    about::Application app(argc, argv);
    const about::AboutInfo info = about::programInfo(
        QString::fromLatin1(pegjump::programTitle),
        QStringLiteral(
            "Ein Programm, das das Spiel Nimm mit dem QXGlimmra.ocx-Element realisiert."),
        &pegjump::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);
    pegjump::frmMain window(services.dialogs());
    window.show();
    ledoutput::attach(led, window.usrGlimmra1);
    glimmradbus::publish(QStringLiteral("pegjump"), *window.usrGlimmra1,
                         new pegjump::GameBus(window));
    glimmradbus::snapshotWhenShown(*window.usrGlimmra1, snapshot, QStringLiteral("pegjump"));
    return app.exec();
}
