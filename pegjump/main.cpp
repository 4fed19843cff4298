#include "frmMain.h"
#include "icon.h"

#include "about/command_line.h"
#include "about/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {QString::fromLatin1(pegjump::programTitle),
             QStringLiteral("Ein Steckspiel für eine Person auf einem Kreuz aus 33 LEDs.")})) {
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
    return app.exec();
}
