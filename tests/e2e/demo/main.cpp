// A small window with one LED widget: F1 opens the About dialog. With --sheet it
// shows all 256 glyphs of the built-in set as a 16 x 16 sheet instead.
#include "about/program.h"
#include <Glimmra/usrGlimmra.h>
#include "platform/input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace demo {

class frmMain : public QMainWindow {
public:
    frmMain(platform::Dialogs& dialogs, bool sheet) : dialogs_(dialogs) {
        usrGlimmra1 = new usrGlimmra(this);
        setCentralWidget(usrGlimmra1);
        if (sheet) {
            setWindowTitle(QStringLiteral("Glimmra-Zeichentafel"));
            usrGlimmra1->SetColumns(16 * 6);
            usrGlimmra1->SetRows(16 * 8);
            usrGlimmra1->SetLedHighBackColor(0x00FFFF);
            usrGlimmra1->SetLedLoBackColor(0x202020);
            for (int code = 0; code < 256; ++code) {
                usrGlimmra1->PrintChar(code % 16 * 6, code / 16 * 8, code);
            }
            resize(96 * 10, 128 * 7);
        } else {
            setWindowTitle(QStringLiteral("Glimmra-Demo"));
            usrGlimmra1->SetColumns(20);
            usrGlimmra1->SetRows(8);
            usrGlimmra1->SetLedHighBackColor(0x00FF00);
            usrGlimmra1->SetLedHighBorderColor(0x00FFFF);
            usrGlimmra1->SetBackColor(0x808080);
            usrGlimmra1->PrintText(0, 0, QStringLiteral("Hi!"));
            resize(400, 160);
        }
        connect(usrGlimmra1, &usrGlimmra::MouseDown, this,
                [this](int, int, float x, float y) { usrGlimmra1->ToggleLed(int(x), int(y)); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (platform::virtualKeyCode(event) == platform::vkF1) {
            dialogs_.showAbout();
        }
    }

private:
    platform::Dialogs& dialogs_;
    usrGlimmra* usrGlimmra1 = nullptr;
};

} // namespace demo

int main(int argc, char** argv) {
    about::Application app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("glimmra_demo");
    info.description = QStringLiteral("Ein Programm, das das LED-Element vorführt.");
    info.comments = about::buildComments();
    about::initApplication(app, info);
    about::ProgramServices services(info);
    const bool sheet = app.arguments().contains(QStringLiteral("--sheet"));
    demo::frmMain window(services.dialogs(), sheet);
    window.show();
    return app.exec();
}
