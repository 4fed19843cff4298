#pragma once

#include "file_loading.h"
#include "ticker_engine.h"

#include <QMainWindow>
#include <deque>
#include <memory>

class QAction;
class QTimer;
class usrGlimmra;

namespace platform {
class Dialogs;
}

namespace tickertape {

class TextFollow;

inline constexpr const char* programTitle = "tickertape";

// The ticker window: a one-line LED widget with the text scrolling through it, and the
// menus that feed it texts and change its look.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // A non-empty `fileName` is loaded as "Datei öffnen..." loads it, once the window
    // is first shown.
    explicit frmMain(platform::Dialogs& dialogs, const QString& fileName = {},
                     QWidget* parent = nullptr);
    ~frmMain() override;

    const TickerEngine& engine() const { return *engine_; }
    const QString& textFileName() const { return textFileName_; }
    // What reads the chosen files; tests put one in that stalls or fails at will.
    void SetTextFileReader(TextFileReader reader) { reader_ = std::move(reader); }

    usrGlimmra* usrGlimmra1 = nullptr;
    QTimer* Timer1 = nullptr;

    QAction* mTickerStart = nullptr;
    QAction* mTickerPause = nullptr;
    QAction* mTickerStop = nullptr;
    QAction* mTickerSetText = nullptr;
    QAction* mTickerOpenFile = nullptr;
    QAction* mTickerExit = nullptr;
    QAction* mColorFrameBack = nullptr;
    QAction* mColorLedHighBack = nullptr;
    QAction* mColorLedHighBorder = nullptr;
    QAction* mColorLedLoBack = nullptr;
    QAction* mColorLedLoBorder = nullptr;
    QAction* mShape0 = nullptr;
    QAction* mShape1 = nullptr;
    QAction* mShape2 = nullptr;
    QAction* mShape3 = nullptr;
    QAction* mCharsDW = nullptr;
    QAction* mCharsDH = nullptr;
    QAction* mCharsInverted = nullptr;
    QAction* mHelpAbout = nullptr;

    void Timer1_Timer();
    void Form_Resize();

    void mTickerStart_Click();
    void mTickerPause_Click();
    void mTickerStop_Click();
    void mTickerSetText_Click();
    void mTickerOpenFile_Click();
    void mTickerExit_Click();
    void mColorFrameBack_Click();
    void mColorLedHighBack_Click();
    void mColorLedHighBorder_Click();
    void mColorLedLoBack_Click();
    void mColorLedLoBorder_Click();
    void mShape_Click(int Index);
    void mCharsDW_Click();
    void mCharsDH_Click();
    void mCharsInverted_Click();
    void mHelpAbout_Click();

    // Reads a text file into the list, the ticker switched off meanwhile; a file that
    // cannot be read, or holds more text than the list keeps, is reported. "Datei
    // öffnen..." ends here with the chosen file.
    void LoadTextFile(const QString& path);
    // What "Texteingabe" does with the typed text, for callers without the input box.
    void ShowTypedText(const QString& text);
    // Shows the lines of `path` ("-": standard input) as a file opened shows them, and
    // every line that comes later, until another text or file is chosen. A source that
    // cannot be read is reported as a file that cannot be opened.
    void FollowTextFile(const QString& path);
    // The source being followed, if any.
    const TextFollow* following() const { return follow_; }
    // A file is being read: the ticker commands wait for it.
    bool readingFile() const { return load_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using Command = void (frmMain::*)();

    void buildMenus();
    void ChooseColor(void (usrGlimmra::*setter)(std::uint32_t));
    void ReportTextFile(const QString& path, const TextFileResult& result);
    // A ticker command given while a file is read waits for the read to end.
    void RunOrHold(Command command);
    void RunHeldCommands();
    void StopFollowing();
    void TakeFollowedLines();

    platform::Dialogs& dialogs_;
    std::unique_ptr<TickerDisplay> display_;
    std::unique_ptr<TickerEngine> engine_;
    // The text last given to the display's description.
    QString describedText_;
    QString textFileName_;
    QString startFileName_;
    TextFileReader reader_ = readTextFile;
    // The read under way, if any.
    TextFileLoad* load_ = nullptr;
    bool closeAfterLoad_ = false;
    std::deque<Command> heldCommands_;
    TextFollow* follow_ = nullptr;
    // The followed source has given its first lines: later ones join the list.
    bool followStarted_ = false;
    bool followCutReported_ = false;
};

} // namespace tickertape
