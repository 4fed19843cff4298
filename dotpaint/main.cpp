#include "frmMain.h"
#include "icon.h"
#include "program_info.h"

#include "about/command_line.h"
#include "about/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = about::readCommandLine(
            argc, argv,
            {dotpaint::programTitle(),
             QStringLiteral(
                 "Malt mit der Maus in 216 Farben auf einer Leinwand aus 120 mal 120 LEDs.")})) {
        return *exitCode;
    }
    about::Application app(argc, argv);
    const about::AboutInfo info = dotpaint::aboutInfo();
    about::initApplication(app, info);
    about::ProgramServices services(info);
    dotpaint::frmMain window(services.dialogs());
    window.show();
    return app.exec();
}
