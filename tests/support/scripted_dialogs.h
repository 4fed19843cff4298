#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace testsupport {

// Dialogs that answer from a script and record what was asked.
class ScriptedDialogs final : public platform::Dialogs {
public:
    enum class Kind { Message, Input, Color, OpenFile, About };
    struct Call {
        Kind kind;
        QString caption;
        QString text;
        platform::MessageButtons buttons = platform::MessageButtons::Ok;
    };

    // Answers are taken in order; with none left a dialog is cancelled.
    std::deque<platform::MessageResult> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<platform::Color>> colorAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    // Runs while the About dialog would be open.
    std::function<void()> whileAboutOpen;
    // Runs while any message box would be open.
    std::function<void()> whileMessageOpen;
    // Run while the input box, the colour dialog or the file dialog would be open, before
    // it answers: what a modal dialog's own event loop delivers meanwhile.
    std::function<void()> whileInputOpen;
    std::function<void()> whileColorOpen;
    std::function<void()> whileFileOpen;

    QList<Call> calls;

    platform::MessageResult messageBox(const QString& caption, const QString& text,
                                       platform::MessageButtons buttons) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt) override;
    std::optional<platform::Color> chooseColor() override;
    // Records the file name the dialog would start with as the call's text.
    std::optional<QString> openFile(const QString& caption, const QString& fileName) override;
    void showAbout() override;

    int count(Kind kind) const;
    QStringList messages() const;
};

} // namespace testsupport
