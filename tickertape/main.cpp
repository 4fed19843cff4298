#include "about/program.h"
#include "tickertape/frmMain.h"
#include "tickertape/icon.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    about::AboutInfo info;
    info.title = QString::fromLatin1(tickertape::programTitle);
    info.description = QStringLiteral(
        "Ein Programm, das eine Laufschrift mit dem QXGlimmra.ocx-Element realisiert.");
    info.comments = about::buildComments();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        info.icon.addPixmap(QPixmap::fromImage(tickertape::drawIcon(size)));
    }
    about::initApplication(app, info);
    about::ProgramServices services(info);

    tickertape::frmMain window(services.dialogs());
    window.setWindowIcon(info.icon);
    window.show();
    return app.exec();
}
