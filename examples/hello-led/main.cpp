// hello-led: a greeting rotating across an LED display, one column every 40 ms.
//
//   hello-led                 shows the display until its window is closed
//   hello-led --grab FILE N   saves the display as a picture after N steps and ends
//   hello-led --version       names the library version it was built against
#include <Glimmra/glimmra_version.h>
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

// The widget's actions became slots in 1.0; an older header stops the build here.
static_assert(GLIMMRA_VERSION >= GLIMMRA_VERSION_CHECK(1, 0, 0), "needs libglimmra 1.0 or later");

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args.at(1) == QLatin1String("--version")) {
        std::printf("hello-led, built against libglimmra %s\n", GLIMMRA_VERSION_STRING);
        return 0;
    }
    const bool grab = args.size() == 4 && args.at(1) == QLatin1String("--grab");

    usrGlimmra display;
    display.setWindowTitle(QStringLiteral("Hello LED"));
    display.SetColumns(60);
    display.SetRows(8);
    display.SetLedHighBackColor(glimmra::rgb(255, 176, 0)); // amber
    display.SetLedHighBorderColor(glimmra::rgb(255, 224, 160));
    display.SetLedLoBackColor(glimmra::rgb(48, 32, 0));
    display.resize(600, 80);

    // Ten cells fill the 60 columns, so that the greeting goes round without a seam.
    // The widget's actions are reached by name too, as a script or a form would.
    QMetaObject::invokeMethod(&display, "PrintText", Q_ARG(int, 0), Q_ARG(int, 0),
                              Q_ARG(QString, QStringLiteral("Hallo, LED")));

    QTimer timer;
    QObject::connect(&timer, SIGNAL(timeout()), &display, SLOT(RotateLeft()));
    int steps = 0;
    QObject::connect(&timer, &QTimer::timeout, &display, [&] {
        ++steps;
        if (grab && steps == args.at(3).toInt()) {
            display.grab().save(args.at(2));
            app.quit();
        }
    });
    timer.start(40);
    display.show();
    return app.exec();
}
