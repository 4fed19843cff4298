#include "frmMain.h"
#include "icon.h"

#include "about/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    about::AboutInfo info;
    info.title = QString::fromLatin1(pegjump::programTitle);
    info.description = QStringLiteral(
        "Ein Programm, das das Spiel Nimm mit dem QXGlimmra.ocx-Element realisiert.");
    info.comments = about::buildComments();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(pegjump::drawIcon(size)));
    }
    info.icon = icon;
    about::initApplication(app, info);
    about::ProgramServices services(info);
    pegjump::frmMain window(services.dialogs());
    window.setWindowIcon(icon);
    window.show();
    return app.exec();
}
