#include "dotclock/frmMain.h"
#include "dotclock/icon.h"

#include "about/program.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("dotclock");
    info.description =
        QStringLiteral("Ein Programm, das eine Uhr mit dem QXGlimmra.ocx-Element realisiert.");
    info.comments = about::buildComments();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(dotclock::drawIcon(size)));
    }
    info.icon = icon;
    about::initApplication(app, info);
    about::ProgramServices services(info);
    dotclock::frmMain window(services.dialogs(), services.clock());
    window.setWindowIcon(icon);
    window.show();
    return app.exec();
}
