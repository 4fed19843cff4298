// The windows with a larger desktop font (DejaVu Sans 11 points, as a platform theme
// sets it) and with the programs' own: every caption has the room its font needs, lies
// inside its parent and overlaps no other caption.
#include "dotpaint/frmMain.h"
#include "glyphforge/frmMain.h"
#include "glyphforge/frmTest.h"
#include "pegjump/frmMain.h"
#include "pegjump/hint.h"
#include "platform/text_fit.h"
#include "scripted_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QString textOf(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        return l->text();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text();
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        return e->text();
    }
    return {};
}

// The room the text needs at the least: its advance, and the box of a check box.
int leastWidth(const QWidget* w) {
    int width = w->fontMetrics().horizontalAdvance(textOf(w));
    if (qobject_cast<const QCheckBox*>(w)) {
        width += w->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    }
    return width;
}

// What is wrong with the captions of a window, in words.
QStringList cutCaptions(QWidget* window) {
    QStringList wrong;
    QList<QWidget*> captions;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisible() && !textOf(w).isEmpty() && !w->inherits("QMenuBar")) {
            captions << w;
        }
    }
    for (QWidget* w : captions) {
        const QString name = QStringLiteral("'%1'").arg(textOf(w));
        if (w->width() < leastWidth(w)) {
            wrong << name +
                         QStringLiteral(" too narrow: %1 < %2").arg(w->width()).arg(leastWidth(w));
        }
        if (w->height() < w->fontMetrics().height()) {
            wrong << name + QStringLiteral(" too low: %1").arg(w->height());
        }
        if (!w->parentWidget()->rect().contains(w->geometry())) {
            wrong << name + QStringLiteral(" outside its parent");
        }
        for (QWidget* other : captions) {
            // The design lets a column of buttons share their edges.
            const QRect both = other->geometry() & w->geometry();
            if (other != w && other->parentWidget() == w->parentWidget() && both.width() > 1 &&
                both.height() > 1 && w < other) {
                wrong << name + QStringLiteral(" overlaps '%1'").arg(textOf(other));
            }
        }
    }
    for (auto* frame : window->findChildren<QGroupBox*>()) {
        if (frame->width() < frame->fontMetrics().horizontalAdvance(frame->title())) {
            wrong << QStringLiteral("frame '%1' too narrow").arg(frame->title());
        }
    }
    return wrong;
}

QFont desktopFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    return font;
}

} // namespace

class TestLargeFont : public QObject {
    Q_OBJECT

private slots:
    void init() { QDir::setCurrent(dir.path()); }

    void nothingIsCut_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("large");
        for (const char* program : {"dotpaint", "pegjump", "glyphforge", "glyphforge test"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, own font").arg(program)))
                << QString::fromLatin1(program) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, 11 points").arg(program)))
                << QString::fromLatin1(program) << true;
        }
    }
    void nothingIsCut() {
        QFETCH(QString, program);
        QFETCH(bool, large);
        QApplication::setFont(large ? desktopFont() : platform::designFont());
        testsupport::ScriptedDialogs dialogs;
        std::unique_ptr<QWidget> window;
        if (program == QLatin1String("dotpaint")) {
            window = std::make_unique<dotpaint::frmMain>(dialogs);
        } else if (program == QLatin1String("pegjump")) {
            auto* w = new pegjump::frmMain(dialogs);
            window.reset(w);
            // The widest hint.
            w->lblHint->setText(pegjump::HintText(-8, -8, 31));
        } else if (program == QLatin1String("glyphforge")) {
            auto* w = new glyphforge::frmMain(dialogs);
            window.reset(w);
            w->HScroll1->setValue(255);
            w->lblHint->setText(QStringLiteral("Spalte=5   Zeile=7"));
        } else {
            window = std::make_unique<glyphforge::frmTest>();
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QStringList wrong = cutCaptions(window.get());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestLargeFont)
#include "test_large_font.moc"
