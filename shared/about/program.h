#pragma once

#include "about_info.h"
#include "platform/clock.h"
#include "platform/qt_dialogs.h"
#include "platform/registry.h"

class QApplication;
class QImage;

namespace about {

// The About values of a program: its title and description, version 1.0.0, the
// build's contact line, and its icon drawn at every size a desktop asks for.
AboutInfo programInfo(const QString& title, const QString& description, QImage (*drawIcon)(int));

// Sets the application's name, version, icon, font and style for a program.
void initApplication(QApplication& app, const AboutInfo& info);

// The real services a program's windows are given: dialogs, clock, registry.
class ProgramServices {
public:
    explicit ProgramServices(AboutInfo info);
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    const AboutInfo& info() const { return info_; }
    platform::Dialogs& dialogs() { return dialogs_; }
    const platform::Clock& clock() const { return clock_; }

private:
    AboutInfo info_;
    platform::SystemRegistry registry_;
    platform::SystemLauncher launcher_;
    platform::SystemClock clock_;
    platform::QtDialogs dialogs_;
};

} // namespace about
