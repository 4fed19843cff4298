#include "clockfx/frmMain.h"
#include "clockfx/icon.h"

#include "about/program.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("clockfx");
    info.description =
        QStringLiteral("Ein Programm, das eine Uhr mit dem QXGlimmra.ocx-Element realisiert.");
    info.comments = about::buildComments();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(clockfx::drawIcon(size)));
    }
    info.icon = icon;
    about::initApplication(app, info);
    about::ProgramServices services(info);
    clockfx::frmMain window(services.dialogs(), services.clock());
    window.setWindowIcon(icon);
    window.show();
    return app.exec();
}
