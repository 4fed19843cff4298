#include "frmMain.h"

#include "frmTest.h"
#include "glyph_logic.h"
#include "grid_cells.h"
#include "platform/frame.h"
#include "platform/text_fit.h"
#include "platform/twips.h"
#include <Glimmra/usrGlimmra.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

namespace glyphforge {

const QString frmMain::appTitle = QStringLiteral("glyphforge");
const QString frmMain::defaultCharsetFileName = QStringLiteral("QXCharSet.txt");

namespace {

QPushButton* makeButton(QWidget* parent, const QString& caption, double left, double top,
                        double width, double height) {
    auto* button = new QPushButton(caption, parent);
    platform::placeTwips(button, left, top, width, height);
    return button;
}

QLabel* makeCentredLabel(QWidget* parent, const QString& caption, double left, double top,
                         double width, double height) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    platform::placeTwips(label, left, top, width, height);
    return label;
}

} // namespace

frmMain::frmMain(platform::Dialogs& dialogs, const QString& charsetFile, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs), charsetFileName_(charsetFile) {
    setWindowTitle(QStringLiteral("QX-Glimmra-ZeichenEditor"));
    createControls();
    createMenus();
    // A fixed single border: the client area of the design, plus the menu bar.
    platform::setClientSizeTwips(this, 4125, 3960);
    setFixedSize(size());

    // Key preview: the form sees every typed character before the focused control.
    // The controls take input method text, so that dead keys compose here as in a text box.
    installEventFilter(this);
    setAttribute(Qt::WA_InputMethodEnabled);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
        if (child->focusPolicy() != Qt::NoFocus && !qobject_cast<QMenuBar*>(child) &&
            !qobject_cast<QMenu*>(child)) {
            child->setAttribute(Qt::WA_InputMethodEnabled);
        }
    }

    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::createControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    usrGlimmra1 = new usrGlimmra(client);
    usrGlimmra1->SetMousePointer(2);
    usrGlimmra1->SetBackColor(0x404040);
    platform::placeTwips(usrGlimmra1, 120, 120, 1755, 2355);

    // The scratch grid keeps its own look whatever the menus choose.
    usrGlimmra2 = new usrGlimmra(client);
    usrGlimmra2->SetLedHighBackColor(0x000000);
    usrGlimmra2->SetLedHighBorderColor(0x808080);
    usrGlimmra2->SetLedLoBackColor(0xE0E0E0);
    usrGlimmra2->SetLedLoBorderColor(0xFFFFFF);
    usrGlimmra2->SetAppearance(1);
    usrGlimmra2->SetBackColor(0xFFFFFF);
    platform::placeTwips(usrGlimmra2, 2820, 1620, 615, 855);

    // Outlined arrows; the column reads up, left, right, down.
    struct Arrow {
        int index;
        char16_t symbol;
        double top;
    };
    constexpr Arrow arrows[] = {
        {0, u'\u21E7', 120}, {3, u'\u21E6', 600}, {1, u'\u21E8', 1080}, {2, u'\u21E9', 1560}};
    QFont arrowFont(QStringLiteral("DejaVu Sans"));
    arrowFont.setPointSizeF(8.25);
    for (const Arrow& a : arrows) {
        QPushButton* button = makeButton(client, QString(QChar(a.symbol)), 1920, a.top, 375, 375);
        button->setFont(arrowFont);
        cmdRotate[static_cast<std::size_t>(a.index)] = button;
        connect(button, &QPushButton::clicked, this, [this, i = a.index] { cmdRotate_Click(i); });
    }

    cmdCopy = makeButton(client, QStringLiteral("->"), 1920, 2040, 915, 195);
    cmdPaste = makeButton(client, QStringLiteral("<-"), 1920, 2280, 915, 195);
    // With a larger desktop font the two low buttons grow to its height, upwards into the
    // gap under the arrows, one under the other.
    const int lineHeight = platform::captionHeight(cmdCopy);
    if (lineHeight > cmdCopy->height()) {
        const int top = cmdCopy->y() - (lineHeight - cmdCopy->height());
        cmdCopy->setGeometry(cmdCopy->x(), top, cmdCopy->width(), lineHeight);
        cmdPaste->setGeometry(cmdPaste->x(), top + lineHeight + 1, cmdPaste->width(), lineHeight);
    }
    cmdChange = makeButton(client, QStringLiteral("Ändern"), 2580, 120, 1395, 375);
    cmdClear = makeButton(client, QStringLiteral("CLS"), 2580, 600, 1395, 375);
    cmdReset = makeButton(client, QStringLiteral("Reset"), 2580, 1080, 1395, 375);
    lblHint = makeCentredLabel(client, QString(), 180, 2520, 1755, 195);

    // The caption sits on the frame line, so that the labels inside keep their places
    // below it.
    Frame1 = new platform::Frame(QStringLiteral("Zeichensatz"), client);
    platform::placeTwips(Frame1, 120, 2760, 3855, 1155);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame1);
    HScroll1->setRange(0, 255);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(16);
    HScroll1->setValue(0);
    HScroll1->setFocusPolicy(Qt::StrongFocus);
    platform::placeTwips(HScroll1, 120, 420, 3555, 375);
    lblChar = makeCentredLabel(Frame1, QStringLiteral("?"), 1620, 180, 555, 195);
    lblCharInfo = makeCentredLabel(Frame1, QStringLiteral("?"), 1470, 900, 855, 195);
    // With a larger desktop font the labels grow to their widest text.
    platform::growToCaption(lblCharInfo, QStringLiteral("255 (hFF)"));
    platform::growToCaption(lblChar, QStringLiteral("W"));
    // The hint grows downwards, towards the frame, clear of the buttons beside it.
    const int hintTop = lblHint->y();
    platform::growToCaption(lblHint, QStringLiteral("Spalte=5   Zeile=7"));
    lblHint->move(lblHint->x(), hintTop);

    connect(usrGlimmra1, &usrGlimmra::MouseDown, this, &frmMain::usrGlimmra1_MouseDown);
    connect(usrGlimmra1, &usrGlimmra::MouseMove, this, &frmMain::usrGlimmra1_MouseMove);
    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPaste, &QPushButton::clicked, this, [this] { cmdPaste_Click(); });
    // Tracking is on, so dragging the thumb, the arrows, the track, the keys and
    // setting the value from code all arrive here.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    nameControls();
    createKeyboard();
}

// What a screen reader says for each control: the arrows and "->" "<-" say nothing
// by their captions.
void frmMain::nameControls() {
    const std::array<QString, 4> rotate = {
        QStringLiteral("Nach oben verschieben"), QStringLiteral("Nach rechts verschieben"),
        QStringLiteral("Nach unten verschieben"), QStringLiteral("Nach links verschieben")};
    for (std::size_t i = 0; i < rotate.size(); ++i) {
        cmdRotate[i]->setAccessibleName(rotate[i]);
    }
    cmdCopy->setAccessibleName(QStringLiteral("In die Ablage kopieren"));
    cmdPaste->setAccessibleName(QStringLiteral("Aus der Ablage einfügen"));
    cmdChange->setAccessibleName(QStringLiteral("Ändern"));
    cmdChange->setAccessibleDescription(QStringLiteral("Das Raster als Zeichen übernehmen"));
    cmdClear->setAccessibleName(QStringLiteral("Raster löschen"));
    cmdReset->setAccessibleName(QStringLiteral("Zeichen zurückholen"));
    HScroll1->setAccessibleName(QStringLiteral("Zeichencode"));
    // Labels that show a value are named by it, their text; what it is goes into the
    // description.
    lblChar->setAccessibleDescription(QStringLiteral("Zeichen"));
    lblCharInfo->setAccessibleDescription(QStringLiteral("Code"));
    lblHint->setAccessibleDescription(QStringLiteral("Position"));
    usrGlimmra1->setAccessibleName(QStringLiteral("Zeichenraster"));
    glimmra::SetAccessibleCells(*usrGlimmra1, std::make_shared<GridCells>(*usrGlimmra1));
    // A reader toggles a cell of the editing grid; the scratch grid only shows.
    glimmra::SetAccessibleCellToggle(
        *usrGlimmra1, [this](int row, int column) { usrGlimmra1->ToggleLed(column, row); });
    usrGlimmra2->setAccessibleName(QStringLiteral("Ablage"));
    glimmra::SetAccessibleCells(*usrGlimmra2, std::make_shared<GridCells>(*usrGlimmra2));
}

void frmMain::createMenus() {
    menuBar()->setNativeMenuBar(false);

    QMenu* mCharset = menuBar()->addMenu(QStringLiteral("&Zeichensatz"));
    mCharsetTest = mCharset->addAction(QStringLiteral("&Test"));
    mCharsetLoad = mCharset->addAction(QStringLiteral("&Laden"));
    mCharsetSave = mCharset->addAction(QStringLiteral("&Sichern"));
    mCharset->addSeparator();
    mCharsetExit = mCharset->addAction(QStringLiteral("&Beenden"));

    QMenu* mGlimmra = menuBar()->addMenu(QStringLiteral("&Glimmra"));
    QMenu* mColor = mGlimmra->addMenu(QStringLiteral("&Farbe"));
    mColorRed = mColor->addAction(QStringLiteral("Rot"));
    mColorGreen = mColor->addAction(QStringLiteral("Grün"));
    mColorYellow = mColor->addAction(QStringLiteral("Gelb"));
    mColorBlue = mColor->addAction(QStringLiteral("Blau"));
    QMenu* mGlimmraShape = mGlimmra->addMenu(QStringLiteral("&Shape"));
    mGlimmraShape1 = mGlimmraShape->addAction(QStringLiteral("Rechteck"));
    mGlimmraShape2 = mGlimmraShape->addAction(QStringLiteral("Oval"));
    // The handlers set every check mark themselves; checkable only shows it.
    for (QAction* item :
         {mColorRed, mColorGreen, mColorYellow, mColorBlue, mGlimmraShape1, mGlimmraShape2}) {
        item->setCheckable(true);
    }
    mColorRed->setChecked(true);
    mGlimmraShape2->setChecked(true);

    QMenu* mHelp = menuBar()->addMenu(QStringLiteral("&?"));
    mHelpAbout = mHelp->addAction(QStringLiteral("&Über"));

    connect(mCharsetTest, &QAction::triggered, this, [this] { mCharsetTest_Click(); });
    connect(mCharsetLoad, &QAction::triggered, this, [this] { mCharsetLoad_Click(); });
    connect(mCharsetSave, &QAction::triggered, this, [this] { mCharsetSave_Click(); });
    connect(mCharsetExit, &QAction::triggered, this, [this] { mCharsetExit_Click(); });
    connect(mColorRed, &QAction::triggered, this, [this] { mColorRed_Click(); });
    connect(mColorGreen, &QAction::triggered, this, [this] { mColorGreen_Click(); });
    connect(mColorYellow, &QAction::triggered, this, [this] { mColorYellow_Click(); });
    connect(mColorBlue, &QAction::triggered, this, [this] { mColorBlue_Click(); });
    connect(mGlimmraShape1, &QAction::triggered, this, [this] { mGlimmraShape1_Click(); });
    connect(mGlimmraShape2, &QAction::triggered, this, [this] { mGlimmraShape2_Click(); });
    connect(mHelpAbout, &QAction::triggered, this, [this] { mHelpAbout_Click(); });
}

frmTest& frmMain::Test() {
    if (!test_) {
        test_ = std::make_unique<frmTest>();
        connect(test_.get(), &frmTest::Unloaded, this, &frmMain::test_Unloaded);
    }
    return *test_;
}

void frmMain::test_Unloaded() {
    // Called from the test window's own close event, so it goes once that returns.
    // The next use creates the window afresh from its design.
    if (test_) {
        test_.release()->deleteLater();
    }
}

// --- Load and Unload ---------------------------------------------------------------------

void frmMain::Form_Load() {
    const glimmra::CharsetResult loaded = usrGlimmra1->LoadCharset(charsetFileName_);
    Test().usrGlimmra1->LoadCharset(charsetFileName_);
    // A missing file is the first run; a file that is there but cannot be used would be
    // overwritten by the next save, so the user hears of it.
    if (loaded.status != glimmra::CharsetStatus::Ok &&
        loaded.status != glimmra::CharsetStatus::NotFound) {
        showCharsetError(QStringLiteral("Der Zeichensatz wurde nicht geladen; es gilt der "
                                        "eingebaute Zeichensatz."),
                         loaded.error);
    }
    HScroll1->setValue(65);
    CheckedColorMenu_ = mColorRed;
}

void frmMain::Form_Unload(int& Cancel) {
    if (CharsetChanged_) {
        const platform::MessageResult answer = dialogs_.messageBox(
            appTitle, QStringLiteral("Änderungen sichern?"), platform::MessageButtons::YesNoCancel);
        if (answer == platform::MessageResult::Yes) {
            const glimmra::CharsetResult saved = usrGlimmra1->SaveCharset(charsetFileName_);
            if (!saved) {
                // A save that failed is no save: the window stays with its changes.
                showCharsetError(QStringLiteral("Der Zeichensatz wurde nicht gesichert."),
                                 saved.error);
                Cancel = 1;
            }
        } else if (answer != platform::MessageResult::No) {
            Cancel = 1;
        }
    }
    test_.reset();
}

void frmMain::closeEvent(QCloseEvent* event) {
    int Cancel = 0;
    Form_Unload(Cancel);
    if (Cancel) {
        event->ignore();
    } else {
        event->accept();
    }
}

void frmMain::showCharsetError(const QString& what, const QString& error) {
    dialogs_.messageBox(appTitle, what + QStringLiteral("\n\n") + error,
                        platform::MessageButtons::Ok);
}

} // namespace glyphforge
