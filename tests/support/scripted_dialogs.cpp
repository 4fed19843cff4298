#include "scripted_dialogs.h"

namespace testsupport {

template <typename T> static T take(std::deque<T>& queue, T fallback) {
    if (!queue.empty()) {
        fallback = std::move(queue.front());
        queue.pop_front();
    }
    return fallback;
}

platform::MessageResult ScriptedDialogs::messageBox(const QString& caption, const QString& text,
                                                    platform::MessageButtons buttons) {
    calls.append({Kind::Message, caption, text, buttons});
    if (whileMessageOpen) {
        whileMessageOpen();
    }
    const auto fallback = buttons == platform::MessageButtons::Ok ? platform::MessageResult::Ok
                                                                  : platform::MessageResult::Cancel;
    return take(messageAnswers, fallback);
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& caption, const QString& prompt) {
    calls.append({Kind::Input, caption, prompt});
    if (whileInputOpen) {
        whileInputOpen();
    }
    return take<std::optional<QString>>(inputAnswers, std::nullopt);
}

std::optional<platform::Color> ScriptedDialogs::chooseColor() {
    calls.append({Kind::Color, {}, {}});
    if (whileColorOpen) {
        whileColorOpen();
    }
    return take<std::optional<platform::Color>>(colorAnswers, std::nullopt);
}

std::optional<QString> ScriptedDialogs::openFile(const QString& caption, const QString& fileName) {
    calls.append({Kind::OpenFile, caption, fileName});
    if (whileFileOpen) {
        whileFileOpen();
    }
    return take<std::optional<QString>>(fileAnswers, std::nullopt);
}

void ScriptedDialogs::showAbout() {
    calls.append({Kind::About, {}, {}});
    if (whileAboutOpen) {
        whileAboutOpen();
    }
}

int ScriptedDialogs::count(Kind kind) const {
    int n = 0;
    for (const Call& c : calls) {
        n += c.kind == kind ? 1 : 0;
    }
    return n;
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Call& c : calls) {
        if (c.kind == Kind::Message) {
            out << c.text;
        }
    }
    return out;
}

} // namespace testsupport
