#include "ticker_engine.h"

#include "platform/codepage.h"

namespace tickertape {

// Six columns for each character the widget prints a cell for.
static int textWidth(const QString& text) {
    return cellWidth * static_cast<int>(platform::toCp1252(text).size());
}

QString cutText(const QString& text) {
    if (text.size() <= maxTextLength) {
        return text;
    }
    qsizetype n = maxTextLength;
    if (text.at(n - 1).isHighSurrogate()) {
        --n;
    }
    return text.left(n);
}

TickerEngine::TickerEngine(TickerDisplay& display) : display_(display) {
    StartText(QString::fromLatin1(startupText));
}

void TickerEngine::StartText(const QString& text) {
    tickerText_ = cutText(text);
    tickerWidth_ = textWidth(tickerText_);
    tickerX_ = display_.Columns();
    resumeX_ = display_.Columns();
}

void TickerEngine::Tick() {
    const int m = display_.DoubleWidth() ? 2 : 1;
    display_.PrintText(tickerX_, 0, tickerText_);
    --tickerX_;
    if (tickerX_ > -(tickerWidth_ * m)) {
        return;
    }
    // The text has left the display.
    tickerX_ = display_.Columns();
    if (lineCount_ <= 0) {
        return;
    }
    // A single line from the start of the list runs on as it is (nextLine_ is 1).
    if (nextLine_ < lineCount_) {
        tickerText_ = textLines_.at(nextLine_);
        tickerWidth_ = textWidth(tickerText_);
    }
    ++nextLine_;
    wrapped_ = nextLine_ > lineCount_ - 1;
    if (wrapped_) {
        nextLine_ = 0;
    }
}

void TickerEngine::Start() {
    const int columns = display_.Columns();
    tickerX_ = resumeX_ < columns ? resumeX_ : columns;
}

void TickerEngine::Pause() {
    resumeX_ = tickerX_;
}

void TickerEngine::Stop() {
    display_.Clear();
    resumeX_ = display_.Columns();
}

void TickerEngine::SetTypedText(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    display_.Clear();
    StartText(text);
    // The list stays as it was but is no longer shown.
    lineCount_ = 0;
}

void TickerEngine::SetTextList(const QStringList& lines) {
    display_.Clear();
    lineCount_ = 0;
    nextLine_ = 0;
    wrapped_ = false;
    listChars_ = 0;
    textLines_.clear();
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        textLines_.append(cutText(line));
        listChars_ += textLines_.constLast().size();
        if (nextLine_ == 0) {
            nextLine_ = 1;
            StartText(textLines_.constLast());
        }
        ++lineCount_;
        if (lineCount_ >= maxTextLines) {
            break;
        }
    }
}

void TickerEngine::AppendLines(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        if (lineCount_ == 0) {
            // The text running is typed or the list is empty: the new list starts after it.
            textLines_.clear();
            listChars_ = 0;
            nextLine_ = 0;
            wrapped_ = false;
        } else if (wrapped_) {
            nextLine_ = lineCount_;
            wrapped_ = false;
        }
        textLines_.append(cutText(line));
        listChars_ += textLines_.constLast().size();
        ++lineCount_;
        while (lineCount_ > 1 && (lineCount_ > maxTextLines || listChars_ > maxTotalTextLength)) {
            listChars_ -= textLines_.constFirst().size();
            textLines_.removeFirst();
            --lineCount_;
            if (nextLine_ > 0) {
                --nextLine_;
            }
        }
    }
}

} // namespace tickertape
