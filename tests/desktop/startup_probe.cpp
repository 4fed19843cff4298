// Starts as every program starts, and prints what the start chose: the style, the
// font, the locale with a date and a size in it, and the desktop entry.
#include "about/program.h"

#include <QDateTime>
#include <QFont>
#include <QProxyStyle>
#include <QStyle>
#include <cstdio>

int main(int argc, char** argv) {
    about::Application app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("dotclock");
    about::initApplication(app, info);

    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) {
        style = proxy->baseStyle();
    }
    const QFont font = QApplication::font();
    const QLocale locale;
    const QDateTime when(QDate(2026, 12, 26), QTime(17, 54));
    std::printf("style=%s\nfont=%s %dpx\nlocale=%s\ndate=%s\nsize=%s\ndesktop=%s\n",
                qPrintable(style->name()), qPrintable(font.family()), font.pixelSize(),
                qPrintable(locale.name()), qPrintable(locale.toString(when, QLocale::ShortFormat)),
                qPrintable(locale.formattedDataSize(512)),
                qPrintable(QGuiApplication::desktopFileName()));
    return 0;
}
