#include "frmMain.h"
#include "icon.h"

#include "about/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
