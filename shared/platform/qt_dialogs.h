#pragma once

#include "dialogs.h"

#include <functional>

namespace platform {

// The real dialogs: QMessageBox, QInputDialog, QColorDialog and QFileDialog.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(std::function<void()> showAbout = {}) : showAbout_(std::move(showAbout)) {}
    void setAboutHandler(std::function<void()> showAbout) { showAbout_ = std::move(showAbout); }

    MessageResult messageBox(const QString& caption, const QString& text,
                             MessageButtons buttons) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt) override;
    std::optional<Color> chooseColor() override;
    std::optional<QString> openFile(const QString& caption, const QString& fileName) override;
    void showAbout() override;

private:
    std::function<void()> showAbout_;
};

} // namespace platform
