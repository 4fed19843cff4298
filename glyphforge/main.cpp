#include "about/program.h"
#include "glyphforge/frmMain.h"
#include "glyphforge/icon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("glyphforge");
    info.description = QStringLiteral(
        "Ein Programm, das ein Zeichensatz-Editor für das QXGlimmra.ocx-Element realisiert.");
    info.comments = about::buildComments();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(glyphforge::drawIcon(size)));
    }
    info.icon = icon;
    about::initApplication(app, info);
    about::ProgramServices services(info);
    glyphforge::frmMain window(services.dialogs());
    window.show();
    return app.exec();
}
