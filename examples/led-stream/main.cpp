// led-stream: a greeting scrolling across a 60 x 8 LED matrix on the network, by DDP,
// one column every 40 ms; the display itself is never shown.
//
//   led-stream HOST [PORT [STEPS]]   sends to HOST (port 4048), STEPS steps or forever
#include <Glimmra/LedStream.h>
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 4) {
        std::fputs("usage: led-stream HOST [PORT [STEPS]]\n", stderr);
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(args.value(2).toUInt());
    int steps = args.value(3).toInt();

    usrGlimmra display;
    display.SetColumns(60);
    display.SetRows(8);
    display.SetLedHighBackColor(glimmra::rgb(255, 176, 0)); // amber

    glimmra::LedStream stream(&display);
    QObject::connect(&stream, &glimmra::LedStream::errorOccurred, [](const QString& why) {
        std::fprintf(stderr, "led-stream: %s\n", qPrintable(why));
    });
    stream.setTarget(glimmra::LedStream::Protocol::Ddp, args.at(1), port);

    const QString text = QStringLiteral("Hallo, LED! ");
    int x = display.Columns();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        display.PrintText(x, 0, text);
        if (--x < -static_cast<int>(text.size()) * 6) {
            x = display.Columns();
        }
        if (--steps == 0) {
            app.quit();
        }
    });
    timer.start(40);
    return app.exec();
}
