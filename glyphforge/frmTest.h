#pragma once

#include <QWidget>

class QLineEdit;
class usrGlimmra;

namespace glyphforge {

// The test window: one line of up to 20 typed characters in the character set being
// edited. The editor owns it and creates it afresh after it was closed.
class frmTest : public QWidget {
    Q_OBJECT

public:
    // The text box's content when the window is created: exactly one line of 20 cells.
    static const QString initialText;

    explicit frmTest(QWidget* parent = nullptr);

    // Prints the text box's content, padded with spaces and cut to 20 characters.
    void RefreshText();

    usrGlimmra* usrGlimmra1 = nullptr;
    QLineEdit* txtInput = nullptr;

signals:
    // Closed with its own close box; the owner unloads it.
    void Unloaded();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void Form_Resize();
    void txtInput_Change();
};

} // namespace glyphforge
