#include "frmMain.h"
#include "icon.h"
#include "paint_bus.h"
#include "program_info.h"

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
            {dotpaint::programTitle(),
             QStringLiteral(
                 "Malt mit der Maus in 216 Farben auf einer Leinwand aus 120 mal 120 LEDs.")},
            nullptr, &led, &snapshot)) {
        return *exitCode;
    }
    about::Application app(argc, argv);
    const about::AboutInfo info = dotpaint::aboutInfo();
    about::initApplication(app, info);
    about::ProgramServices services(info);
    dotpaint::frmMain window(services.dialogs());
    window.show();
    ledoutput::attach(led, window.usrGlimmra1);
    glimmradbus::publish(QStringLiteral("dotpaint"), *window.usrGlimmra1,
                         new dotpaint::PaintBus(window));
    glimmradbus::snapshotWhenShown(*window.usrGlimmra1, snapshot, QStringLiteral("dotpaint"));
    return app.exec();
}
