#include "frmMain.h"

#include "program_info.h"

#include "platform/frame.h"
#include "platform/text_fit.h"
#include "platform/twips.h"
#include "platform/window_minimum.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

namespace dotpaint {

namespace {

constexpr QSizeF minimumOuter(6500, 6500);

QVariant color(platform::Color value) {
    return QVariant::fromValue<quint32>(value);
}

// Six of the widest hexadecimal digit: room for any colour value.
QString widestColorValue() {
    const QFontMetrics metrics(QApplication::font());
    QChar widest = QLatin1Char('0');
    for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) {
            widest = digit;
        }
    }
    return QString(6, widest);
}

QGroupBox* frame(const QString& caption, QWidget* parent, double left, double top, double width,
                 double height) {
    auto* box = new platform::Frame(caption, parent);
    platform::placeTwips(box, left, top, width, height);
    return box;
}

} // namespace

frmMain::frmMain(platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("QX-Glimmra-Draw"));
    createMenus();
    createControls();
    connectHandlers();
    createKeyboard();
    nameControls();
    platform::setClientSizeTwips(this, 8475, 5820);
    platform::keepMinimumOuterSizeTwips(this, minimumOuter, [this] { Form_Resize(); });
    Form_Load();
}

void frmMain::createMenus() {
    // No access keys and no shortcuts on any item.
    mFile = menuBar()->addMenu(QStringLiteral("Datei"));
    mFileLoad = mFile->addAction(QStringLiteral("Öffnen"));
    mFileSave = mFile->addAction(QStringLiteral("Speichern"));
    mFile->addSeparator();
    mFileExit = mFile->addAction(QStringLiteral("Beenden"));
    mHelp = menuBar()->addMenu(QStringLiteral("?"));
    mHelpAbout = mHelp->addAction(QStringLiteral("Über"));
}

void frmMain::createControls() {
    using platform::buttonFaceColor;
    auto* client = new QWidget(this);
    setCentralWidget(client);

    usrGlimmra1 = new usrGlimmra(client);
    usrGlimmra1->ApplyDesign({{QStringLiteral("rows"), 120},
                              {QStringLiteral("columns"), 120},
                              {QStringLiteral("ledlobackcolor"), color(buttonFaceColor)},
                              {QStringLiteral("ledlobordercolor"), color(buttonFaceColor)},
                              {QStringLiteral("shape"), 0},
                              {QStringLiteral("appearance"), 1},
                              {QStringLiteral("backcolor"), color(buttonFaceColor)}});
    platform::placeTwips(usrGlimmra1, 2040, 180, 6075, 4455);

    // In this order, which is the order of the controls for the Tab key.
    createToolFrame(client);
    createPositionFrame(client);
    createColorFrames(client);
}

void frmMain::createToolFrame(QWidget* client) {
    using platform::buttonFaceColor;
    fraTools = frame(QStringLiteral("Tools"), client, 60, 60, 1815, 3315);
    usrGlimmra3 = new usrGlimmra(fraTools);
    usrGlimmra3->ApplyDesign({{QStringLiteral("rows"), 7},
                              {QStringLiteral("columns"), 1},
                              {QStringLiteral("shape"), 3},
                              {QStringLiteral("borderstyle"), 0},
                              {QStringLiteral("backcolor"), color(buttonFaceColor)}});
    platform::placeTwips(usrGlimmra3, 120, 300, 315, 2535);
    // The arrows are outlined arrow characters; the application font has them.
    const std::array<QString, 7> captions = {QStringLiteral("DRAW"),   QStringLiteral("TEXT"),
                                             QStringLiteral("CLS"),    QStringLiteral("\u21E7"),
                                             QStringLiteral("\u21E9"), QStringLiteral("\u21E8"),
                                             QStringLiteral("\u21E6")};
    QFont arrowFont(QStringLiteral("DejaVu Sans"));
    arrowFont.setPointSizeF(8.25);
    for (int i = 0; i < 7; ++i) {
        auto* button = new QPushButton(captions[static_cast<std::size_t>(i)], fraTools);
        if (i >= 3) {
            button->setFont(arrowFont);
        }
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        platform::placeTwips(button, 480, 300 + 360 * i, 1155, 375);
        cmdTools[static_cast<std::size_t>(i)] = button;
    }
    chkDH = new QCheckBox(QStringLiteral("2xH"), fraTools);
    chkDH->setToolTip(QStringLiteral("Doppelte Zeichenhöhe"));
    platform::placeTwips(chkDH, 180, 2940, 675, 255);
    chkDW = new QCheckBox(QStringLiteral("2xB"), fraTools);
    chkDW->setToolTip(QStringLiteral("Doppelte Zeichenbreite"));
    platform::placeTwips(chkDW, 960, 2940, 675, 255);
    // With a larger desktop font the boxes grow to their captions, the second one
    // moving over so that they do not overlap.
    platform::growToCaption(chkDH, chkDH->text());
    platform::growToCaption(chkDW, chkDW->text());
    if (chkDW->x() <= chkDH->geometry().right()) {
        chkDW->move(chkDH->geometry().right() + 1, chkDW->y());
    }
}

void frmMain::createPositionFrame(QWidget* client) {
    using platform::buttonFaceColor;
    fraHint = frame(QStringLiteral("Position"), client, 60, 3480, 1815, 1155);
    usrGlimmra2 = new usrGlimmra(fraHint);
    usrGlimmra2->ApplyDesign({{QStringLiteral("rows"), 15},
                              {QStringLiteral("columns"), 30},
                              {QStringLiteral("ledlobackcolor"), color(buttonFaceColor)},
                              {QStringLiteral("ledlobordercolor"), color(buttonFaceColor)},
                              {QStringLiteral("borderstyle"), 0},
                              {QStringLiteral("backcolor"), color(buttonFaceColor)}});
    platform::placeTwips(usrGlimmra2, 120, 240, 1635, 795);
}

void frmMain::createColorFrames(QWidget* client) {
    using platform::buttonFaceColor;
    fraColor = frame(QStringLiteral("Farbe"), client, 60, 4740, 915, 975);
    fraColor->setToolTip(
        QStringLiteral("Drücken Sie gleichzeitig Shift, um die Hintergrundfarbe einzustellen!"));
    // Created back to front: the background square behind, the inner-colour square in front.
    shFrameColor = new FilledShape(0x00E0E0E0, false, fraColor);
    platform::placeTwips(shFrameColor, 120, 180, 675, 675);
    shBorderColor = new FilledShape(0x00400000, true, fraColor);
    platform::placeTwips(shBorderColor, 360, 420, 375, 375);
    shBackColor = new FilledShape(0x00FFFF00, true, fraColor);
    platform::placeTwips(shBackColor, 180, 240, 375, 375);

    fraColorSelection = frame(QStringLiteral("Farbauswahl"), client, 1080, 4740, 4995, 975);
    usrGlimmra4 = new usrGlimmra(fraColorSelection);
    usrGlimmra4->ApplyDesign({{QStringLiteral("rows"), 6},
                              {QStringLiteral("columns"), 36},
                              {QStringLiteral("ledlobordercolor"), color(buttonFaceColor)},
                              {QStringLiteral("shape"), 0},
                              {QStringLiteral("borderstyle"), 0},
                              {QStringLiteral("backcolor"), color(buttonFaceColor)}});
    usrGlimmra4->setToolTip(
        QStringLiteral("Linke Maustaste=LED-Innenseite,  rechte Maustaste=LED-Umrandung"));
    platform::placeTwips(usrGlimmra4, 60, 180, 4875, 735);
    // Opaque, so that it hides the frame line it sits on; its lower edge lies under the
    // palette, so the text keeps to the top.
    lblColorValue = new QLabel(QStringLiteral("000000"), fraColorSelection);
    lblColorValue->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblColorValue->setAutoFillBackground(true);
    platform::placeTwips(lblColorValue, 1200, 0, 735, 255);
    // With a larger desktop font it keeps clear of the frame's caption and holds the
    // widest value.
    const int captionRight = static_cast<platform::Frame*>(fraColorSelection)->captionRight();
    const int left = captionRight <= lblColorValue->x() ? lblColorValue->x() : captionRight + 4;
    const QRect fitted(
        left, 0,
        std::max(lblColorValue->width(), platform::captionWidth(lblColorValue, widestColorValue())),
        std::max(lblColorValue->height(), platform::captionHeight(lblColorValue)));
    lblColorValue->setGeometry(fitted);
    usrGlimmra4->raise();
}

void frmMain::connectHandlers() {
    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);
    connect(usrGlimmra1, &usrGlimmra::MouseMove, this, &frmMain::usrGlimmra1_MouseMove);
    for (int i = 0; i < 7; ++i) {
        connect(cmdTools[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdTools_Click(i); });
    }
    // A check box's Click follows every change of its value.
    connect(chkDW, &QCheckBox::toggled, this, &frmMain::chkDW_Click);
    connect(chkDH, &QCheckBox::toggled, this, &frmMain::chkDH_Click);
    connect(usrGlimmra4, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra4_MouseDown);
    connect(usrGlimmra4, &usrGlimmra::MouseMove, this, &frmMain::usrGlimmra4_MouseMove);
    connect(mFileLoad, &QAction::triggered, this, &frmMain::mFileLoad_Click);
    connect(mFileSave, &QAction::triggered, this, &frmMain::mFileSave_Click);
    connect(mFileExit, &QAction::triggered, this, &frmMain::mFileExit_Click);
    connect(mHelpAbout, &QAction::triggered, this, &frmMain::mHelpAbout_Click);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize() {
    const std::optional<QSizeF> outer = platform::outerSizeToLayOutTwips(this, minimumOuter);
    if (!outer) {
        return;
    }
    const double width = outer->width();
    const double height = outer->height();
    const double canvasHeight = height - platform::toTwips(fraColor->height()) - 1300;
    const double canvasWidth = width - platform::toTwips(fraTools->width()) - 500;
    platform::placeTwips(usrGlimmra1, usrGlimmra1->Left(), usrGlimmra1->Top(), canvasWidth,
                         canvasHeight);
    const double colorTop = height - platform::toTwips(fraColor->height()) - 900;
    fraColor->move(fraColor->x(), platform::toPixels(colorTop));
    fraColorSelection->move(fraColorSelection->x(), fraColor->y());
}

void frmMain::mFileLoad_Click() {
    dialogs_.messageBox(programTitle(),
                        QStringLiteral("Diese Funktion ist leider noch nicht verfügbar!"));
}

void frmMain::mFileSave_Click() {
    dialogs_.messageBox(programTitle(),
                        QStringLiteral("Diese Funktion ist leider noch nicht verfügbar!"));
}

void frmMain::mFileExit_Click() {
    close();
}

void frmMain::mHelpAbout_Click() {
    dialogs_.showAbout();
}

} // namespace dotpaint
