#include "frmMain.h"

#include "file_loading.h"
#include "follow_reader.h"
#include "glimmra_display.h"
#include "keyboard/focus_frame.h"
#include "platform/dialogs.h"
#include "platform/file_access.h"
#include "platform/twips.h"
#include "text_follow.h"
#include <Glimmra/usrGlimmra.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace tickertape {

namespace {

constexpr double minOuterWidth = 4000;
constexpr double minOuterHeight = 1000;

QString title() {
    return QString::fromLatin1(programTitle);
}

} // namespace

frmMain::frmMain(platform::Dialogs& dialogs, const QString& fileName, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), startFileName_(fileName) {
    setWindowTitle(QStringLiteral("QX-Glimmra-Laufschrift"));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    usrGlimmra1 = new usrGlimmra(client);
    usrGlimmra1->ApplyDesign({{QStringLiteral("columns"), 120},
                              {QStringLiteral("rows"), 7},
                              {QStringLiteral("backcolor"), 0},
                              {QStringLiteral("ledhighbordercolor"), 0x8080FF},
                              {QStringLiteral("ledlobordercolor"), 0x000040},
                              {QStringLiteral("appearance"), 1}});
    usrGlimmra1->SetLeft(0);
    usrGlimmra1->SetTop(0);
    usrGlimmra1->SetWidth(9015);
    usrGlimmra1->SetHeight(915);

    buildMenus();
    platform::setClientSizeTwips(this, 9015, 930);
    platform::setMinimumOuterSizeTwips(this, minOuterWidth, minOuterHeight);
    platform::layOutOnRestore(this, [this] { Form_Resize(); });

    display_ = std::make_unique<GlimmraDisplay>(*usrGlimmra1);
    engine_ = std::make_unique<TickerEngine>(*display_);

    // Every step of the scroll changes what the display shows; a screen reader hears
    // the whole text once, in the display's name and description, when it starts.
    glimmra::SetAccessibleTextEvents(*usrGlimmra1, false);
    usrGlimmra1->setAccessibleName(QStringLiteral("Laufschrift"));
    new keyboard::FocusFrame(*usrGlimmra1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    // An even pace matters more for a moving text than saving wake-ups.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    Timer1->start();
}

frmMain::~frmMain() = default;

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, const char* caption, Command handler) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The commands that change the ticker's state wait while a file is read.
    auto addHeld = [this](QMenu* menu, const char* caption, Command handler) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, [this, handler] { RunOrHold(handler); });
        return action;
    };

    QMenu* mTicker = bar->addMenu(QStringLiteral("Laufschrift"));
    mTickerStart = addHeld(mTicker, "Start", &frmMain::mTickerStart_Click);
    mTickerPause = addHeld(mTicker, "Pause", &frmMain::mTickerPause_Click);
    mTickerStop = addHeld(mTicker, "Stop", &frmMain::mTickerStop_Click);
    mTicker->addSeparator();
    mTickerSetText = addHeld(mTicker, "Texteingabe", &frmMain::mTickerSetText_Click);
    mTickerOpenFile = addHeld(mTicker, "Datei öffnen...", &frmMain::mTickerOpenFile_Click);
    mTicker->addSeparator();
    mTickerExit = add(mTicker, "Beenden", &frmMain::mTickerExit_Click);

    QMenu* mGlimmra = bar->addMenu(QStringLiteral("Glimmra"));
    QMenu* mColor = mGlimmra->addMenu(QStringLiteral("Farbe"));
    mColorFrameBack = add(mColor, "Hintergrund", &frmMain::mColorFrameBack_Click);
    mColorLedHighBack = add(mColor, "LED-High", &frmMain::mColorLedHighBack_Click);
    mColorLedHighBorder = add(mColor, "LED-High-Umrandung", &frmMain::mColorLedHighBorder_Click);
    mColorLedLoBack = add(mColor, "LED-Lo", &frmMain::mColorLedLoBack_Click);
    mColorLedLoBorder = add(mColor, "LED-Lo-Umrandung", &frmMain::mColorLedLoBorder_Click);

    QMenu* mShape = mGlimmra->addMenu(QStringLiteral("Shape"));
    QAction** shapes[] = {&mShape0, &mShape1, &mShape2, &mShape3};
    const char* shapeCaptions[] = {"Rechteck", "Quadrat", "Oval", "Kreis"};
    for (int i = 0; i < 4; ++i) {
        *shapes[i] = mShape->addAction(QString::fromUtf8(shapeCaptions[i]));
        connect(*shapes[i], &QAction::triggered, this, [this, i] { mShape_Click(i); });
    }

    QMenu* mChars = mGlimmra->addMenu(QStringLiteral("Zeichen"));
    mCharsDW = add(mChars, "Doppelte Breite", &frmMain::mCharsDW_Click);
    mCharsDH = add(mChars, "Doppelte Höhe", &frmMain::mCharsDH_Click);
    mCharsInverted = add(mChars, "Invertiert", &frmMain::mCharsInverted_Click);
    for (QAction* item : {mCharsDW, mCharsDH, mCharsInverted}) {
        item->setCheckable(true);
    }

    QMenu* mHelp = bar->addMenu(QStringLiteral("?"));
    mHelpAbout = add(mHelp, "Über", &frmMain::mHelpAbout_Click);
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startFileName_.isEmpty()) {
        // Once the event loop runs: the window is up, and a message about the file stands
        // over it.
        QTimer::singleShot(0, this, [this, fileName = std::exchange(startFileName_, QString())] {
            LoadTextFile(fileName);
        });
    }
}

// --- ticker ---------------------------------------------------------------------------

void frmMain::Timer1_Timer() {
    engine_->Tick();
    // Compared only when the engine holds another string, so a long text costs
    // nothing while it runs.
    const QString& text = engine_->tickerText();
    if (text.constData() != describedText_.constData()) {
        const bool changed = text != describedText_;
        describedText_ = text;
        if (changed) {
            usrGlimmra1->setAccessibleDescription(text);
            glimmra::SetAccessibleText(*usrGlimmra1, text);
            // A screen reader speaks a display by its name: once for each new text.
            usrGlimmra1->setAccessibleName(QStringLiteral("Laufschrift: %1").arg(text));
            glimmra::AnnounceAccessible(*usrGlimmra1);
        }
    }
}

void frmMain::mTickerStart_Click() {
    engine_->Start();
    Timer1->start();
}

void frmMain::mTickerPause_Click() {
    Timer1->stop();
    engine_->Pause();
}

void frmMain::mTickerStop_Click() {
    Timer1->stop();
    engine_->Stop();
}

// --- text sources ---------------------------------------------------------------------

void frmMain::mTickerSetText_Click() {
    const std::optional<QString> text =
        dialogs_.inputBox(title(), QStringLiteral("Bitte Text eingeben"));
    if (!text || text->isEmpty()) {
        return;
    }
    ShowTypedText(*text);
}

void frmMain::ShowTypedText(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    // A typed text replaces the list, so the lines that come later have nowhere to go.
    StopFollowing();
    engine_->SetTypedText(text);
}

void frmMain::mTickerOpenFile_Click() {
    // No caption: the dialog shows its own default title. It starts at the file chosen
    // last, as a dialog that keeps its file name does.
    const std::optional<QString> fileName = dialogs_.openFile(QString(), textFileName_);
    if (!fileName || fileName->isEmpty()) {
        return;
    }
    LoadTextFile(*fileName);
}

void frmMain::LoadTextFile(const QString& path) {
    StopFollowing();
    // Off while reading, so that no tick sees a half-built list; the widget is blank.
    Timer1->stop();
    engine_->SetTextList({});
    textFileName_ = path;
    std::optional<TextFileResult> result;
    {
        TextFileLoad load(path, reader_);
        const QScopedValueRollback<TextFileLoad*> under(load_, &load);
        result = load.wait(this, title());
    }
    if (closeAfterLoad_) {
        // The window was closed during the read: it closes now that the read is given up.
        closeAfterLoad_ = false;
        heldCommands_.clear();
        Timer1->start();
        close();
        return;
    }
    // A read given up in the progress dialog leaves the list empty, as a file without
    // text does; nothing of a file that failed is used either. The previous text runs on.
    if (result && result->ok) {
        engine_->SetTextList(result->lines);
    }
    if (result) {
        ReportTextFile(path, *result);
    }
    result.reset();
    Timer1->start();
    RunHeldCommands();
}

void frmMain::ReportTextFile(const QString& path, const TextFileResult& result) {
    const QString file = QDir::toNativeSeparators(path);
    const QLocale german(QLocale::German);
    QString text;
    if (!result.ok) {
        text = platform::cannotReadMessage(file, result.error);
    } else if (result.totalReached) {
        text = QStringLiteral("Die Datei „%1“ enthält mehr Text, als die Laufschrift "
                              "aufnehmen kann.\n\nGezeigt werden die ersten %2 Zeichen")
                   .arg(file, german.toString(maxTotalTextLength));
        if (result.lineCut) {
            text += QStringLiteral(", von jeder Zeile höchstens %1")
                        .arg(german.toString(maxTextLength));
        }
        text += QStringLiteral("; der Rest der Datei wurde nicht gelesen.");
    } else if (result.lineCut) {
        text = QStringLiteral("Die Datei „%1“ enthält Zeilen mit mehr als %2 Zeichen.\n\n"
                              "Von diesen Zeilen werden die ersten %2 Zeichen gezeigt.")
                   .arg(file, german.toString(maxTextLength));
    } else {
        return;
    }
    dialogs_.messageBox(title(), text, platform::MessageButtons::Ok);
}

void frmMain::FollowTextFile(const QString& path) {
    StopFollowing();
    follow_ = new TextFollow(path, this);
    followStarted_ = false;
    followCutReported_ = false;
    connect(follow_, &TextFollow::news, this, &frmMain::TakeFollowedLines);
}

void frmMain::StopFollowing() {
    if (!follow_) {
        return;
    }
    // Later: this may be called from a message box opened while its news were handled.
    follow_->disconnect(this);
    follow_->deleteLater();
    follow_ = nullptr;
}

void frmMain::TakeFollowedLines() {
    if (!follow_) {
        return;
    }
    const QString path = follow_->path();
    FollowNews news = follow_->take();
    if (!news.lines.isEmpty()) {
        if (followStarted_) {
            engine_->AppendLines(news.lines);
        } else {
            // The first lines start as a file's do when it is opened, the ticker on.
            followStarted_ = true;
            engine_->SetTextList(news.lines);
            Timer1->start();
        }
    }
    TextFileResult report;
    if (!news.error.isEmpty()) {
        report.ok = false;
        report.error = news.error;
        StopFollowing();
    } else if (news.lineCut && !followCutReported_) {
        // Once: a box for every long line of a log would never let the window be used.
        followCutReported_ = true;
        report.lineCut = true;
    } else {
        return;
    }
    ReportTextFile(path == QLatin1String(standardInputName) ? QStringLiteral("Standardeingabe")
                                                            : path,
                   report);
}

void frmMain::RunOrHold(Command command) {
    if (load_) {
        heldCommands_.push_back(command);
        return;
    }
    (this->*command)();
}

void frmMain::RunHeldCommands() {
    // A held command that reads a file itself holds the rest again until it is done.
    while (!load_ && !heldCommands_.empty()) {
        const Command command = heldCommands_.front();
        heldCommands_.pop_front();
        (this->*command)();
    }
}

void frmMain::mTickerExit_Click() {
    close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Closing during a read gives it up first, as "Abbrechen" would; the window closes
    // once the read's wait has returned.
    if (load_) {
        closeAfterLoad_ = true;
        load_->abandon();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// --- display settings -----------------------------------------------------------------

void frmMain::ChooseColor(void (usrGlimmra::*setter)(std::uint32_t)) {
    // The dialog's own result: Cancel sets nothing, and every colour can be chosen.
    if (const std::optional<platform::Color> color = dialogs_.chooseColor()) {
        (usrGlimmra1->*setter)(*color);
    }
}

void frmMain::mColorFrameBack_Click() {
    ChooseColor(&usrGlimmra::SetBackColor);
}
void frmMain::mColorLedHighBack_Click() {
    ChooseColor(&usrGlimmra::SetLedHighBackColor);
}
void frmMain::mColorLedHighBorder_Click() {
    ChooseColor(&usrGlimmra::SetLedHighBorderColor);
}
void frmMain::mColorLedLoBack_Click() {
    ChooseColor(&usrGlimmra::SetLedLoBackColor);
}
void frmMain::mColorLedLoBorder_Click() {
    ChooseColor(&usrGlimmra::SetLedLoBorderColor);
}

void frmMain::mShape_Click(int Index) {
    usrGlimmra1->SetShape(Index);
}

void frmMain::mCharsDW_Click() {
    usrGlimmra1->SetDoubleWidth(!usrGlimmra1->DoubleWidth());
    mCharsDW->setChecked(usrGlimmra1->DoubleWidth());
}

void frmMain::mCharsDH_Click() {
    if (usrGlimmra1->DoubleHeight()) {
        usrGlimmra1->SetDoubleHeight(false);
        usrGlimmra1->SetRows(7);
    } else {
        usrGlimmra1->SetDoubleHeight(true);
        usrGlimmra1->SetRows(14);
    }
    mCharsDH->setChecked(usrGlimmra1->DoubleHeight());
}

void frmMain::mCharsInverted_Click() {
    usrGlimmra1->SetInverted(!usrGlimmra1->Inverted());
    mCharsInverted->setChecked(usrGlimmra1->Inverted());
}

void frmMain::mHelpAbout_Click() {
    dialogs_.showAbout();
}

// --- layout ---------------------------------------------------------------------------

void frmMain::Form_Resize() {
    if (isMinimized()) {
        return;
    }
    const QSizeF outer =
        platform::raiseToMinimumOuterSizeTwips(this, minOuterWidth, minOuterHeight);
    usrGlimmra1->SetWidth(outer.width() - 100);
    usrGlimmra1->SetHeight(outer.height() - 800);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

} // namespace tickertape
