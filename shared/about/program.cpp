#include "program.h"

#include "frmAbout.h"
#include "platform/file_size_limit.h"
#include "platform/termination.h"
#include "platform/text_fit.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace about {

namespace {

// Dialog buttons carry their captions only, as on the desktops the programs come
// from; some desktops' themes would add a green or red picture to each.
class PlainButtonsStyle final : public QProxyStyle {
public:
    explicit PlainButtonsStyle(QStyle* base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

namespace detail {

DefaultStyle::DefaultStyle()
    : style(new PlainButtonsStyle(QStyleFactory::create(QStringLiteral("Fusion")))) {
    // The windows are laid out in twips for a small dialog font; Fusion looks the same
    // on every desktop, so that no caption is cut.
    QApplication::setStyle(style);
}

} // namespace detail

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    platform::reportFileSizeLimitAsError();
    platform::quitOnTerminationSignals(*this);
    // A style the user named has replaced the default; Qt leaves the old one to us.
    if (QApplication::style() != detail::DefaultStyle::style) {
        delete detail::DefaultStyle::style;
    }
    detail::DefaultStyle::style = nullptr;
}

QString desktopId(const QString& program) {
    return QStringLiteral("org.example.glimmra.") + program;
}

bool desktopNamedFont(const QFont& startFont) {
    // Qt's generic desktop integration hands out "Sans Serif" at 9 points when the
    // desktop names no font; a desktop's own settings give anything else.
    return startFont.family() != QLatin1String("Sans Serif") || startFont.pointSize() != 9;
}

QLocale germanLocale(const QLocale& system) {
    if (system.language() == QLocale::German) {
        return system;
    }
    return QLocale(QLocale::German, QLocale::Germany);
}

AboutInfo programInfo(const QString& title, const QString& description, QImage (*drawIcon)(int)) {
    AboutInfo info;
    info.title = title;
    info.description = description;
    info.comments = buildComments();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        info.icon.addPixmap(QPixmap::fromImage(drawIcon(size)));
    }
    return info;
}

void initApplication(Application& app, const AboutInfo& info) {
    QApplication::setApplicationName(info.title);
    QApplication::setApplicationVersion(versionText(info));
    QApplication::setWindowIcon(info.icon);
    // The Wayland app id; on X11 the entry's StartupWMClass matches the window class,
    // which is the application name.
    QGuiApplication::setDesktopFileName(desktopId(info.title));
    QLocale::setDefault(germanLocale(QLocale::system()));
    // The interface is German, Qt's own dialogs (files, colours) too where the
    // translations are installed; without them they stay English.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
    // The small dialog font the twips layouts are made for, unless the desktop has its own.
    if (!desktopNamedFont(QApplication::font())) {
        app.setFont(platform::designFont());
    }
}

ProgramServices::ProgramServices(AboutInfo info) : info_(std::move(info)) {
    dialogs_.setAboutHandler([this] {
        frmAbout dialog(info_, registry_, launcher_, dialogs_);
        dialog.exec();
    });
}

} // namespace about
