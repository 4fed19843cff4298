#include "qt_dialogs.h"

#include "file_list_locale.h"
#include "modal_input.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// A dialog opens over the window the user is working in, so that it comes up beside
// what it is about and not in the middle of the screen: an open modal dialog, else the
// active window. Without a window manager no window need be active; then the program's
// main window.
QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::find_if(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && qobject_cast<const QMainWindow*>(w);
    });
    return main != windows.end() ? *main : nullptr;
}

// The text of a message box: wrapped at about 60 characters, and exactly as large as
// the wrapped text, so that the margins around it are the layout's own.
QLabel* messageLabel(QWidget* box, const QString& text) {
    auto* label = new QLabel(box);
    // File names may hold anything; nothing is to be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    const QFontMetrics metrics(label->font());
    const int wrapWidth = 60 * metrics.averageCharWidth();
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, wrapWidth, std::numeric_limits<int>::max() / 2),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    label->setFixedSize(bounds.size());
    return label;
}

// A message box whose buttons answer their access key without Alt too, as the boxes of
// the system do: in "Änderungen sichern?" J, N and A answer at once.
class MessageDialog final : public QDialog {
public:
    using QDialog::QDialog;
    void addAnswer(QPushButton* button) { buttons_.append(button); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            for (QPushButton* button : std::as_const(buttons_)) {
                const QKeySequence key = QKeySequence::mnemonic(button->text());
                if (!key.isEmpty() && int(key[0].key()) == event->key()) {
                    button->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    QList<QPushButton*> buttons_;
};

} // namespace

// Built by hand rather than as a QMessageBox: without an icon that box still keeps the
// icon's margin, and its standard buttons carry the style's icons.
MessageResult QtDialogs::messageBox(const QString& caption, const QString& text,
                                    MessageButtons buttons) {
    MessageDialog box(ownerWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint);
    box.setWindowTitle(caption);
    auto* row = new QDialogButtonBox(&box);
    row->setCenterButtons(
        box.style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, &box));

    // Esc and the close box count as Cancel, or as OK where that is the only button.
    MessageResult result =
        buttons == MessageButtons::YesNoCancel ? MessageResult::Cancel : MessageResult::Ok;
    auto add = [&](const QString& caption, QDialogButtonBox::ButtonRole role,
                   MessageResult answer) {
        QPushButton* button = row->addButton(caption, role);
        box.addAnswer(button);
        QObject::connect(button, &QPushButton::clicked, &box, [&box, &result, answer] {
            result = answer;
            box.accept();
        });
        return button;
    };
    QPushButton* defaultButton = nullptr;
    if (buttons == MessageButtons::YesNoCancel) {
        // The interface is German; Qt's own captions are English without translations.
        defaultButton = add(QStringLiteral("&Ja"), QDialogButtonBox::YesRole, MessageResult::Yes);
        add(QStringLiteral("&Nein"), QDialogButtonBox::NoRole, MessageResult::No);
        add(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole, MessageResult::Cancel);
    } else {
        defaultButton = add(QStringLiteral("OK"), QDialogButtonBox::AcceptRole, MessageResult::Ok);
    }
    defaultButton->setDefault(true);

    auto* layout = new QVBoxLayout(&box);
    const int margin = box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(2 * margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(messageLabel(&box, text));
    layout->addWidget(row);
    defaultButton->setFocus();
    box.exec();
    return result;
}

std::optional<QString> QtDialogs::inputBox(const QString& caption, const QString& prompt) {
    QInputDialog dialog(ownerWindow());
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
    const QColor color = QColorDialog::getColor(Qt::black, ownerWindow());
    if (!color.isValid()) {
        return std::nullopt;
    }
    return fromQColor(color);
}

std::optional<QString> QtDialogs::openFile(const QString& caption, const QString& fileName) {
    QFileDialog dialog(ownerWindow(), caption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog, so that it looks and behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileListLocale(&dialog));
    if (!fileName.isEmpty()) {
        const QFileInfo last(fileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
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
