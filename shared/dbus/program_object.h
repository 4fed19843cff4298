#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace glimmradbus {

// The commands every program has on /: for now Quit, through the main window's close.
class ProgramObject : public QObject {
    Q_OBJECT
public:
    // Lives as long as `window`.
    explicit ProgramObject(QWidget& window);

public Q_SLOTS:
    void Quit();

private:
    QPointer<QWidget> window_;
};

} // namespace glimmradbus
