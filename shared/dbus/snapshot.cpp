#include "snapshot.h"

#include "display_picture.h"
#include <Glimmra/usrGlimmra.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace glimmradbus {

namespace {

// Waits for the display's first paint; the picture is taken once that paint is done.
class FirstPaint final : public QObject {
public:
    FirstPaint(usrGlimmra& display, QString path, QString program)
        : QObject(&display), display_(&display), path_(std::move(path)),
          program_(std::move(program)) {
        display.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == display_ && event->type() == QEvent::Paint && !taken_) {
            taken_ = true;
            QTimer::singleShot(0, this, &FirstPaint::take);
        }
        return false;
    }

private:
    void take() {
        if (!display_) {
            return;
        }
        // A relative name is the caller's, given in the working folder.
        const QString path = QDir::current().absoluteFilePath(path_);
        const QString problem = saveDisplayImage(*display_, path);
        if (!problem.isEmpty()) {
            std::fputs(QStringLiteral("%1: %2\n").arg(program_, problem).toLocal8Bit().constData(),
                       stderr);
        }
        QCoreApplication::exit(problem.isEmpty() ? 0 : 1);
    }

    QPointer<usrGlimmra> display_;
    QString path_;
    QString program_;
    bool taken_ = false;
};

} // namespace

void snapshotWhenShown(usrGlimmra& display, const QString& path, const QString& program) {
    if (!path.isEmpty()) {
        new FirstPaint(display, path, program);
    }
}

} // namespace glimmradbus
