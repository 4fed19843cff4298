#include "frmTest.h"

#include "glyph_logic.h"
#include "keyboard/focus_frame.h"
#include "platform/text_fit.h"
#include "platform/twips.h"
#include "platform/window_minimum.h"
#include <Glimmra/usrGlimmra.h>

#include <QCloseEvent>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace glyphforge {

namespace {
constexpr QSizeF minOuter(2500, 1500);
constexpr double inputWidth = 2235;
constexpr double inputHeight = 285;
} // namespace

const QString frmTest::initialText = QStringLiteral("Hallo Glimmra ÄÖÜäöü");

frmTest::frmTest(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("QX-Glimmra Test"));

    usrGlimmra1 = new usrGlimmra(this);
    usrGlimmra1->SetColumns(120);
    usrGlimmra1->SetBackColor(0x404040);
    platform::placeTwips(usrGlimmra1, 0, 0, 8055, 855);

    txtInput = new QLineEdit(this);
    txtInput->setText(initialText);
    txtInput->setAccessibleName(QStringLiteral("Testtext"));
    usrGlimmra1->setAccessibleName(QStringLiteral("Testanzeige"));
    platform::placeTwips(txtInput, 2925, 900, inputWidth, inputHeight);
    // With a larger desktop font the box holds the first text whole.
    platform::growToCaption(txtInput, initialText);
    // The display is reached by Tab from the text box, which keeps the first focus.
    new keyboard::FocusFrame(*usrGlimmra1);
    txtInput->setFocus();

    platform::keepMinimumOuterSizeTwips(this, minOuter, [this] { Form_Resize(); });
    platform::setClientSizeTwips(this, 8100, 1260);

    connect(txtInput, &QLineEdit::textChanged, this, [this] { txtInput_Change(); });
}

void frmTest::RefreshText() {
    usrGlimmra1->PrintText(0, 0, testLine(txtInput->text()));
}

void frmTest::Form_Activate() {
    RefreshText();
}

void frmTest::txtInput_Change() {
    RefreshText();
}

void frmTest::Form_Resize() {
    const std::optional<QSizeF> outer = platform::outerSizeToLayOutTwips(this, minOuter);
    if (!outer) {
        return;
    }
    const double width = outer->width();
    const double height = outer->height();
    usrGlimmra1->SetWidth(width - 100);
    usrGlimmra1->SetHeight(height - 1000);
    const QRect box = txtInput->geometry();
    txtInput->move(platform::toPixels((width - platform::toTwips(box.width()) - 100) / 2),
                   platform::toPixels(height - 900));
}

bool frmTest::event(QEvent* event) {
    // Showing the window counts as an activation too: without a window manager a
    // shown window need not become the active one.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        Form_Activate();
    }
    return QWidget::event(event);
}

void frmTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmTest::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit Unloaded();
}

} // namespace glyphforge
