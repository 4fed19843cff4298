#include "about/command_line.h"
#include "about/program.h"
#include "dbus/bus_service.h"
#include "dbus/snapshot.h"
#include "glyphforge/frmMain.h"
#include "glyphforge/glyph_bus.h"
#include "glyphforge/icon.h"
#include "ledoutput/led_output.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    ledoutput::Arguments led;
    QString snapshot;
    QString file;
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QStringLiteral("glyphforge"),
             QStringLiteral(
                 "Zeichnet die Zeichen der LED-Anzeige auf einem Raster von 6 mal 8 LEDs."),
             QStringLiteral("DATEI"),
             QStringLiteral("Die Zeichensatz-Datei, die geladen und gesichert wird;\nohne DATEI "
                            "ist es QXCharSet.txt im aktuellen Ordner.")},
            &file, &led, &snapshot)) {
        return *exitCode;
    }
    about::Application app(argc, argv);
    const about::AboutInfo info = about::programInfo(
        QStringLiteral("glyphforge"),
        QStringLiteral(
            "Ein Programm, das ein Zeichensatz-Editor für das QXGlimmra.ocx-Element realisiert."),
        &glyphforge::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);
    glyphforge::frmMain window(services.dialogs(),
                               file.isEmpty() ? glyphforge::frmMain::defaultCharsetFileName : file);
    window.show();
    ledoutput::attach(led, window.usrGlimmra1);
    glimmradbus::publish(QStringLiteral("glyphforge"), *window.usrGlimmra1,
                         new glyphforge::GlyphBus(window));
    glimmradbus::snapshotWhenShown(*window.usrGlimmra1, snapshot, QStringLiteral("glyphforge"));
    return app.exec();
}
