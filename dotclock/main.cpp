#include "dotclock/frmMain.h"
#include "dotclock/icon.h"

#include "about/command_line.h"
#include "about/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QStringLiteral("dotclock"),
             QStringLiteral("Zeigt Datum und Uhrzeit auf einer zweizeiligen LED-Anzeige.")})) {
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
    return app.exec();
}
