#include "dotclock/frmMain.h"
#include "dotclock/icon.h"

#include "about/command_line.h"
#include "about/program.h"
#include "clock/clock_bus.h"
#include "dbus/bus_service.h"
#include "dbus/snapshot.h"
#include "dotclock_adaptor.h"
#include "ledoutput/led_output.h"

#include <QApplication>

int main(int argc, char** argv) {
    ledoutput::Arguments led;
    QString snapshot;
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QStringLiteral("dotclock"),
             QStringLiteral("Zeigt Datum und Uhrzeit auf einer zweizeiligen LED-Anzeige.")},
            nullptr, &led, &snapshot)) {
        return *exitCode;
    }
    about::Application app(argc, argv);
    const about::AboutInfo info = about::programInfo(
        QStringLiteral("dotclock"),
        QStringLiteral("Ein Programm, das eine Uhr mit dem QXGlimmra.ocx-Element realisiert."),
        &dotclock::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);
    dotclock::frmMain window(services.dialogs(), services.clock());
    window.show();
    ledoutput::attach(led, window.display());
    auto* bus = new clockkeys::ClockBus(window, *window.display(), window.keys());
    new DotclockAdaptor(bus);
    glimmradbus::publish(QStringLiteral("dotclock"), *window.display(), bus);
    glimmradbus::snapshotWhenShown(*window.display(), snapshot, QStringLiteral("dotclock"));
    return app.exec();
}
