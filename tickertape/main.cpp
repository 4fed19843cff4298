#include "about/command_line.h"
#include "about/program.h"
#include "dbus/bus_service.h"
#include "dbus/snapshot.h"
#include "ledoutput/led_output.h"
#include "tickertape/frmMain.h"
#include "tickertape/icon.h"
#include "tickertape/ticker_bus.h"

#include <QApplication>

int main(int argc, char** argv) {
    ledoutput::Arguments led;
    QString snapshot;
    QString file;
    QString follow;
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QString::fromLatin1(tickertape::programTitle),
             QStringLiteral("Lässt einen Text oder die Zeilen einer Textdatei über eine "
                            "LED-Anzeige laufen."),
             QStringLiteral("DATEI"),
             QStringLiteral("Eine Textdatei, deren Zeilen gleich zu Beginn "
                            "laufen,\nwie mit „Datei öffnen...“ gewählt."),
             QStringLiteral("Zeigt die Zeilen der Datei wie DATEI und dazu jede Zeile,\n"
                            "die später angehängt wird, auch nachdem die Datei gekürzt\n"
                            "oder ersetzt wurde (wie bei „tail -F“); „-“ liest die\n"
                            "Standardeingabe. Die Liste behält die neuesten 1001 Zeilen.\n"
                            "Texteingabe oder „Datei öffnen...“ beenden das Verfolgen.")},
            &file, &led, &snapshot, &follow)) {
        return *exitCode;
    }
    about::Application app(argc, argv);

    const about::AboutInfo info = about::programInfo(
        QString::fromLatin1(tickertape::programTitle),
        QStringLiteral(
            "Ein Programm, das eine Laufschrift mit dem QXGlimmra.ocx-Element realisiert."),
        &tickertape::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);

    tickertape::frmMain window(services.dialogs(), file);
    window.show();
    if (!follow.isEmpty()) {
        window.FollowTextFile(follow);
    }
    ledoutput::attach(led, window.usrGlimmra1);
    glimmradbus::publish(QStringLiteral("tickertape"), *window.usrGlimmra1,
                         new tickertape::TickerBus(window));
    glimmradbus::snapshotWhenShown(*window.usrGlimmra1, snapshot, QStringLiteral("tickertape"));
    return app.exec();
}
