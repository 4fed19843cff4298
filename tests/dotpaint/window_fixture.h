#pragma once

#include "dotpaint/frmMain.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace dotpaint_test {

// One shown drawing window with scripted dialogs, driven through real mouse events.
struct Window {
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<dotpaint::frmMain> form;

    Window() : form(std::make_unique<dotpaint::frmMain>(dialogs)) {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            QTest::qFail("the window is not shown", __FILE__, __LINE__);
        }
    }

    dotpaint::frmMain* operator->() const { return form.get(); }

    // A pixel well inside the LED: the first pixel of a cell may lie on the border to
    // the one before it, and QRect::center() picks it for a cell two pixels wide.
    static QPoint centre(const usrGlimmra* widget, int x, int y) {
        const QRect r = widget->LedRect(x, y);
        return {r.left() + r.width() / 2, r.top() + r.height() / 2};
    }

    // A press and release on the LED's centre.
    static void click(usrGlimmra* widget, int x, int y, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(widget, button, modifiers, centre(widget, x, y));
    }

    static void press(usrGlimmra* widget, int x, int y, Qt::MouseButton button) {
        QTest::mousePress(widget, button, Qt::NoModifier, centre(widget, x, y));
    }

    static void release(usrGlimmra* widget, int x, int y, Qt::MouseButton button) {
        QTest::mouseRelease(widget, button, Qt::NoModifier, centre(widget, x, y));
    }

    // A move over the LED with exactly these buttons held.
    static void move(usrGlimmra* widget, int x, int y, Qt::MouseButtons buttons) {
        const QPointF local = centre(widget, x, y);
        QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    void tool(int index) const { form->cmdTools[static_cast<std::size_t>(index)]->click(); }

    // The one lit row of the marker, -1 for none, -2 for more than one.
    int markerRow() const {
        int row = -1;
        for (int y = 0; y < form->usrGlimmra3->Rows(); ++y) {
            if (form->usrGlimmra3->GetLed(0, y)) {
                row = row == -1 ? y : -2;
            }
        }
        return row;
    }

    // Whether every LED of `widget` is lit exactly where `expected` is.
    static bool sameLit(const usrGlimmra& widget, const usrGlimmra& expected) {
        for (int y = 0; y < widget.Rows(); ++y) {
            for (int x = 0; x < widget.Columns(); ++x) {
                if (widget.GetLed(x, y) != expected.GetLed(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    static int litCount(const usrGlimmra& widget) {
        int n = 0;
        for (int y = 0; y < widget.Rows(); ++y) {
            for (int x = 0; x < widget.Columns(); ++x) {
                n += widget.GetLed(x, y) ? 1 : 0;
            }
        }
        return n;
    }

    // The position display shows exactly these two lines.
    bool showsPosition(const QString& xLine, const QString& yLine) const {
        usrGlimmra expected;
        expected.SetColumns(30);
        expected.SetRows(15);
        expected.PrintText(0, 0, xLine);
        expected.PrintText(0, 8, yLine);
        return sameLit(*form->usrGlimmra2, expected);
    }
};

} // namespace dotpaint_test
