#include "glimmra-charset/commands.h"
#include "platform/file_size_limit.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The tool speaks through its own messages; Qt's notes about the offscreen platform
// and its runtime folder would only clutter the terminal.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::reportFileSizeLimitAsError();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Only the PNG sheet draws; everything else runs without a display.
    std::unique_ptr<QCoreApplication> app;
    if (charsettool::needsGui(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietQtMessages);
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("glimmra-charset"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMRA_SUITE_VERSION));
    // The command-line parser's own messages (a missing value, ...) in German.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
    // Unbuffered, so that a failed write to standard output is seen where it happens.
    QFile input;
    input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered,
               QFileDevice::DontCloseHandle);
    QFile output;
    output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                QFileDevice::DontCloseHandle);
    QTextStream out(&output);
    QTextStream err(stderr);
    const int code = charsettool::run(arguments, input, out, err);
    out.flush();
    err.flush();
    return code;
}
