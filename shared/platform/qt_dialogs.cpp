#include "qt_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

MessageResult QtDialogs::messageBox(const QString& caption, const QString& text,
                                    MessageButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text);
    if (buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        return buttons == MessageButtons::YesNoCancel ? MessageResult::Cancel : MessageResult::Ok;
    }
}

std::optional<QString> QtDialogs::inputBox(const QString& caption, const QString& prompt) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, {}, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

std::optional<Color> QtDialogs::chooseColor() {
    const QColor color = QColorDialog::getColor(Qt::black, nullptr);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return fromQColor(color);
}

std::optional<QString> QtDialogs::openFile(const QString& caption) {
    QFileDialog dialog(nullptr, caption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog, so that it looks and behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::showAbout() {
    if (showAbout_) {
        showAbout_();
    }
}

} // namespace platform
