#pragma once

#include "about_info.h"
#include "platform/clock.h"
#include "platform/qt_dialogs.h"
#include "platform/registry.h"

#include <QApplication>
#include <QLocale>

class QFont;
class QImage;
class QStyle;

namespace about {

namespace detail {
// Sets the suite's default style before QApplication reads -style, -style=NAME and
// QT_STYLE_OVERRIDE, so that a style the user names replaces it, as Qt documents.
struct DefaultStyle {
    DefaultStyle();
    QStyle* style = nullptr;
};
} // namespace detail

// The application object of every program: Fusion unless the user names a style.
class Application : private detail::DefaultStyle, public QApplication {
public:
    Application(int& argc, char** argv);
};

// The desktop entry a program's windows belong to: "org.example.glimmra.dotclock".
QString desktopId(const QString& program);

// Whether the font Qt starts with came from the desktop's settings rather than from
// Qt's own fallback, which a desktop without font settings leaves.
bool desktopNamedFont(const QFont& startFont);

// German: the system's own German variant (Austria, Switzerland, ...) where it is one,
// else Germany's, so that dates, numbers and sizes match the German texts.
QLocale germanLocale(const QLocale& system);

// The About values of a program: its title and description, version 1.0.0, the
// build's contact line, and its icon drawn at every size a desktop asks for.
AboutInfo programInfo(const QString& title, const QString& description, QImage (*drawIcon)(int));

// Sets the application's name, version, icon, desktop entry, locale and translations
// for a program, and its font where the desktop names none.
void initApplication(Application& app, const AboutInfo& info);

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
