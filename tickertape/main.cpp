#include "about/program.h"
#include "tickertape/frmMain.h"
#include "tickertape/icon.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    const about::AboutInfo info = about::programInfo(
        QString::fromLatin1(tickertape::programTitle),
        QStringLiteral(
            "Ein Programm, das eine Laufschrift mit dem QXGlimmra.ocx-Element realisiert."),
        &tickertape::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);

    tickertape::frmMain window(services.dialogs());
    window.show();
    return app.exec();
}
