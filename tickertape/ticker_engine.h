#pragma once

#include <QString>
#include <QStringList>

namespace tickertape {

// A text is cut to this many characters, wherever it comes from.
inline constexpr int maxTextLength = 1'000'000;
// The text list holds the first this many non-empty lines of a file.
inline constexpr int maxTextLines = 1001;
// The lines of one file together keep at most this many characters, 64 MiB in memory:
// the line that passes it is cut there and the rest of the file is not read, so that
// no file costs more memory than this (a million characters already take 16 hours
// to scroll by).
inline constexpr qsizetype maxTotalTextLength = 32 * 1024 * 1024;
// Width of one character cell in LED columns at single width.
inline constexpr int cellWidth = 6;

// The text cut to maxTextLength characters, never between the halves of a surrogate pair.
QString cutText(const QString& text);

// The part of the LED widget the ticker draws through.
class TickerDisplay {
public:
    virtual ~TickerDisplay() = default;
    virtual int Columns() const = 0;
    virtual bool DoubleWidth() const = 0;
    virtual void PrintText(int x, int y, const QString& text) = 0;
    virtual void Clear() = 0;
};

// The scrolling state: one text moving left one column a tick, then the next from the list.
// Widths and positions are 32-bit, so a text of a million characters scrolls fully across.
class TickerEngine {
public:
    static constexpr const char* startupText = "QX-Glimmra-Laufschrift";

    explicit TickerEngine(TickerDisplay& display);

    // Makes `text` the one scrolling, entering from the right edge; draws nothing.
    void StartText(const QString& text);
    // One timer step: draw at tickerX, move left, next text once this one has left.
    void Tick();

    // The commands; the window switches its timer around them.
    void Start();
    void Pause();
    void Stop();

    // A typed text replaces the list and repeats. An empty text changes nothing.
    void SetTypedText(const QString& text);
    // A file's lines become the list; the first one starts. With no lines the current
    // text runs on from where it is.
    void SetTextList(const QStringList& lines);
    // Lines that came later join the end of the list, and the text running is not
    // interrupted: a list that was not shown is dropped and the first of them runs next.
    // The list keeps the newest maxTextLines lines, with at most maxTotalTextLength
    // characters together; older ones are dropped.
    void AppendLines(const QStringList& lines);

    const QString& tickerText() const { return tickerText_; }
    int tickerWidth() const { return tickerWidth_; }
    int tickerX() const { return tickerX_; }
    int resumeX() const { return resumeX_; }
    const QStringList& textLines() const { return textLines_; }
    int lineCount() const { return lineCount_; }
    int nextLine() const { return nextLine_; }

private:
    TickerDisplay& display_;
    QString tickerText_;
    int tickerWidth_ = 0;
    int tickerX_ = 0;
    int resumeX_ = 0;
    QStringList textLines_;
    int lineCount_ = 0;
    int nextLine_ = 0;
    // nextLine_ went round to 0 as the last line started: a line appended comes first.
    bool wrapped_ = false;
    qsizetype listChars_ = 0;
};

} // namespace tickertape
