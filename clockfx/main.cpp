#include "clockfx/frmMain.h"
#include "clockfx/icon.h"

#include "about/command_line.h"
#include "about/program.h"
#include "clock/clock_bus.h"
#include "clockfx_adaptor.h"
#include "dbus/bus_service.h"
#include "dbus/snapshot.h"
#include "ledoutput/led_output.h"

#include <QApplication>

int main(int argc, char** argv) {
    ledoutput::Arguments led;
    QString snapshot;
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QStringLiteral("clockfx"),
             QStringLiteral("Zeigt die Uhrzeit mit rollenden Ziffern, blinkenden Doppelpunkten "
                            "und Laufband.")},
            nullptr, &led, &snapshot)) {
        return *exitCode;
    }
    about::Application app(argc, argv);
    const about::AboutInfo info = about::programInfo(
        QStringLiteral("clockfx"),
        QStringLiteral("Ein Programm, das eine Uhr mit dem QXGlimmra.ocx-Element realisiert."),
        &clockfx::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);
    clockfx::frmMain window(services.dialogs(), services.clock());
    window.show();
    ledoutput::attach(led, window.display());
    auto* bus = new clockkeys::ClockBus(window, *window.display(), window.keys(),
                                        [&window] { window.usrGlimmra1_MouseDown(1, 0, 0, 0); });
    new ClockfxAdaptor(bus);
    glimmradbus::publish(QStringLiteral("clockfx"), *window.display(), bus);
    glimmradbus::snapshotWhenShown(*window.display(), snapshot, QStringLiteral("clockfx"));
    return app.exec();
}
