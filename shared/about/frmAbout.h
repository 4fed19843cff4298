#pragma once

#include "about_info.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace platform {
class Dialogs;
class Launcher;
class Registry;
} // namespace platform

namespace about {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(const AboutInfo& info, const platform::Registry& registry,
             platform::Launcher& launcher, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QLabel* picIcon = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

private:
    void Form_Load(const AboutInfo& info);
    void cmdOK_Click();
    void cmdSysInfo_Click();

    const platform::Registry& registry_;
    platform::Launcher& launcher_;
    platform::Dialogs& dialogs_;
    QString title_;
};

} // namespace about
