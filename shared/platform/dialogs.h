#pragma once

#include "colors.h"

#include <QString>
#include <optional>

namespace platform {

enum class MessageButtons { Ok, YesNoCancel };
enum class MessageResult { Ok, Yes, No, Cancel };

// Every modal dialog a program shows goes through here, so tests can answer
// from a script. Message boxes carry no icon; Yes is the default of Yes/No/Cancel.
// Each dialog but the About dialog opens over the program's active window.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageResult messageBox(const QString& caption, const QString& text,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // The typed text, or nothing on Cancel.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt) = 0;
    // The chosen colour, or nothing on Cancel.
    virtual std::optional<Color> chooseColor() = 0;
    // An existing file, or nothing on Cancel. A non-empty `fileName`, the one chosen last,
    // is where the dialog starts: in its folder, with its name filled in.
    virtual std::optional<QString> openFile(const QString& caption, const QString& fileName) = 0;
    // The About dialog, modal and without an owner window.
    virtual void showAbout() = 0;
};

} // namespace platform
