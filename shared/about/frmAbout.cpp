#include "frmAbout.h"

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/twips.h"
#include "sysinfo.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace about {

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, double left, double top, double width,
                  double height, bool black) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (black) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    platform::placeTwips(label, left, top, width, height);
    return label;
}

// A horizontal line of the etched separator.
void makeLine(QWidget* parent, const QColor& color, double left, double top, double right,
              int thickness) {
    auto* line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setGeometry(platform::toPixels(left), platform::toPixels(top),
                      platform::toPixels(right - left), thickness);
    line->setAccessibleName(QStringLiteral("Trennlinie"));
}

} // namespace

frmAbout::frmAbout(const AboutInfo& info, const platform::Registry& registry,
                   platform::Launcher& launcher, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      registry_(registry), launcher_(launcher), dialogs_(dialogs), title_(info.title) {
    setWindowTitle(QStringLiteral("Info zu meiner Anwendung"));
    setFixedSize(platform::toPixels(5730), platform::toPixels(3555));

    picIcon = new QLabel(this);
    platform::placeTwips(picIcon, 240, 240, 540, 540);
    lblTitle = makeLabel(this, QStringLiteral("Name der Anwendung"), 1050, 240, 3885, 480, true);
    QFont titleFont = lblTitle->font();
    if (titleFont.pixelSize() > 0) {
        titleFont.setPixelSize(titleFont.pixelSize() * 3 / 2);
    } else {
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    }
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = makeLabel(this, QStringLiteral("Version"), 1050, 780, 3885, 225, false);
    lblDescription = makeLabel(this, QStringLiteral("Beschreibung"), 1050, 1125, 3885, 1170, true);
    lblDisclaimer = makeLabel(this, QString(), 255, 2625, 3870, 825, false);

    makeLine(this, QColor(0x80, 0x80, 0x80), 90, 2445, 5654, 1);
    makeLine(this, Qt::white, 105, 2460, 5654, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    platform::placeTwips(cmdOK, 4245, 2625, 1260, 345);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Systeminfo..."), this);
    platform::placeTwips(cmdSysInfo, 4260, 3075, 1245, 345);
    // A focused button takes Enter; with the focus anywhere else OK stays the default.
    cmdOK->setAutoDefault(true);
    cmdSysInfo->setAutoDefault(true);

    // Esc reaches QDialog::reject, which closes the dialog as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    Form_Load(info);
    cmdOK->setFocus();
}

void frmAbout::Form_Load(const AboutInfo& info) {
    setWindowTitle(QStringLiteral("Info zu ") + info.title);
    lblVersion->setText(
        QStringLiteral("Version %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision));
    lblTitle->setText(info.title);
    lblDescription->setText(info.description);
    lblDisclaimer->setText(info.comments);
    if (!info.icon.isNull()) {
        // The picture box sizes itself to the picture.
        const QPixmap pixmap = info.icon.pixmap(32, 32);
        picIcon->setPixmap(pixmap);
        picIcon->resize(pixmap.deviceIndependentSize().toSize());
        picIcon->setAccessibleName(QStringLiteral("Symbol von ") + info.title);
    }
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::cmdSysInfo_Click() {
    if (!startSysInfo(registry_, launcher_)) {
        dialogs_.messageBox(title_, sysInfoUnavailable);
    }
}

} // namespace about
