#include "frmMain.h"
#include "icon.h"
#include "program_info.h"

#include "about/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const about::AboutInfo info = dotpaint::aboutInfo();
    about::initApplication(app, info);
    about::ProgramServices services(info);
    dotpaint::frmMain window(services.dialogs());
    window.show();
    return app.exec();
}
