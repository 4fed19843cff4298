#pragma once

// Shared steps of the editor's tests: a fresh window in an empty folder, and mouse
// events sent to LED centres as the platform delivers them.
#include <Glimmra/usrGlimmra.h>
#include "glyphforge/frmMain.h"
#include "glyphforge/frmTest.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace fixture {

inline QPoint ledCentre(const usrGlimmra* widget, int x, int y) {
    return widget->LedRect(x, y).center();
}

inline void sendMouse(usrGlimmra* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void pressAt(usrGlimmra* w, int x, int y, Qt::MouseButton button) {
    sendMouse(w, QEvent::MouseButtonPress, ledCentre(w, x, y), button, button);
}

inline void moveTo(usrGlimmra* w, int x, int y, Qt::MouseButtons held) {
    sendMouse(w, QEvent::MouseMove, ledCentre(w, x, y), Qt::NoButton, held);
}

inline void releaseAt(usrGlimmra* w, int x, int y, Qt::MouseButton button) {
    sendMouse(w, QEvent::MouseButtonRelease, ledCentre(w, x, y), button, Qt::NoButton);
}

inline void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray readFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A character-set file in which code 65 is a single lit LED in the top left corner.
inline QByteArray fileWithDotForA() {
    return "QXCharSet 1\n65\n#.....\n......\n......\n......\n......\n......\n......\n......\n";
}

// Each test runs in its own empty folder, the current directory of the editor.
class EditorFixture {
public:
    EditorFixture() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~EditorFixture() {
        window.reset();
        QDir::setCurrent(previous_);
    }

    glyphforge::frmMain& open() {
        window = std::make_unique<glyphforge::frmMain>(dialogs);
        return *window;
    }

    QString path() const { return dir_.path(); }

    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<glyphforge::frmMain> window;

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace fixture
