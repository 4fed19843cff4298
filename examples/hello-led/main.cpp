// hello-led: a greeting scrolling across an LED display, one column every 40 ms.
//
//   hello-led                 shows the display until its window is closed
//   hello-led --grab FILE N   saves the display as a picture after N steps and ends
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool grab = args.size() == 4 && args.at(1) == QLatin1String("--grab");

    usrGlimmra display;
    display.setWindowTitle(QStringLiteral("Hello LED"));
    display.SetColumns(60);
    display.SetRows(8);
    display.SetLedHighBackColor(glimmra::rgb(255, 176, 0)); // amber
    display.SetLedHighBorderColor(glimmra::rgb(255, 224, 160));
    display.SetLedLoBackColor(glimmra::rgb(48, 32, 0));
    display.resize(600, 80);

    // A trailing blank cell wipes the column the text has just left.
    const QString text = QStringLiteral("Hallo, LED! ");
    const int textColumns = static_cast<int>(text.size()) * 6;
    int x = display.Columns();
    int steps = 0;

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &display, [&] {
        display.PrintText(x, 0, text);
        x = x > -textColumns ? x - 1 : display.Columns();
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
