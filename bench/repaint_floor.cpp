// The toolkit's own cost of a window repainted 100 times a second: a plain widget of
// the ticker's size that fills itself on a 10 ms timer, with no LED work at all. Run
// it with cpu_usage.sh beside the ticker to see how much of its load is the widget's.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Flicker : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), (++frames_ & 1) ? Qt::red : Qt::black);
    }

private:
    int frames_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Flicker window;
    window.setWindowTitle(QStringLiteral("Repaint floor"));
    window.resize(601, 62); // the ticker's client area at start
    window.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &window, [&window] { window.update(); });
    timer.start();
    return app.exec();
}
