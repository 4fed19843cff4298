#include "qt_dialogs.h"

#include "modal_input.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <limits>

namespace platform {

MessageResult QtDialogs::messageBox(const QString& caption, const QString& text,
                                    MessageButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text);
    if (buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The interface is German; Qt's own captions are English without translations.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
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
    QInputDialog dialog;
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    // A line edit keeps 32767 characters by default; the programs set their own limits.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // What was typed or clicked behind the key that closes the box waits for the answer.
    if (execHoldingLateInput(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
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
