#include "about/program.h"
#include "glyphforge/frmMain.h"
#include "glyphforge/icon.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const about::AboutInfo info = about::programInfo(
        QStringLiteral("glyphforge"),
        QStringLiteral(
            "Ein Programm, das ein Zeichensatz-Editor für das QXGlimmra.ocx-Element realisiert."),
        &glyphforge::drawIcon);
    about::initApplication(app, info);
    about::ProgramServices services(info);
    glyphforge::frmMain window(services.dialogs());
    window.show();
    return app.exec();
}
