#include "program.h"

#include "frmAbout.h"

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

void initApplication(QApplication& app, const AboutInfo& info) {
    QApplication::setApplicationName(info.title);
    QApplication::setApplicationVersion(versionText(info));
    QApplication::setWindowIcon(info.icon);
    // The windows are laid out in twips for a small dialog font; keep it the same
    // on every desktop so that no caption is cut.
    QApplication::setStyle(new PlainButtonsStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // The interface is German, Qt's own dialogs (files, colours) too where the
    // translations are installed; without them they stay English.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    app.setFont(font);
}

ProgramServices::ProgramServices(AboutInfo info) : info_(std::move(info)) {
    dialogs_.setAboutHandler([this] {
        frmAbout dialog(info_, registry_, launcher_, dialogs_);
        dialog.exec();
    });
}

} // namespace about
