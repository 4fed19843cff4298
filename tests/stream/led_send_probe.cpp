// A display that streams without a window, for the tests that capture the packets:
// `led_send_probe COLUMNS ROWS MILLISECONDS --led-output URL …` lights a moving LED
// (so that frames change), runs for the given time and quits as a program does, which
// ends its streams.
#include "about/command_line.h"
#include "ledoutput/led_output.h"

#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: led_send_probe COLUMNS ROWS MILLISECONDS [--led-* …]\n", stderr);
        return 2;
    }
    QStringList arguments{QStringLiteral("led_send_probe")};
    for (int i = 4; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const about::CommandLine line = about::parseCommandLine(
        arguments, {QStringLiteral("led_send_probe"), QStringLiteral("Probe.")},
        QStringLiteral("1"));
    if (line.action != about::CommandLine::Action::Run) {
        std::fputs(line.text.toLocal8Bit().constData(), stderr);
        return 2;
    }
    QApplication app(argc, argv);
    usrGlimmra display;
    display.SetColumns(QString::fromLocal8Bit(argv[1]).toInt());
    display.SetRows(QString::fromLocal8Bit(argv[2]).toInt());
    if (!ledoutput::attach(line.led, &display)) {
        return 1;
    }
    int step = 0;
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, &app, [&] {
        const int leds = display.Columns() * display.Rows();
        display.ToggleLed(step % display.Columns(), (step / display.Columns()) % display.Rows());
        step = (step + 37) % std::max(1, leds);
    });
    mover.start(100);
    QTimer::singleShot(QString::fromLocal8Bit(argv[3]).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
