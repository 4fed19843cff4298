#include "led_output.h"

#include <Glimmra/usrGlimmra.h>

#include <QCoreApplication>
#include <cstdio>

namespace ledoutput {

namespace {

void complain(const QString& message) {
    const QString line =
        QStringLiteral("%1: LED-Ausgabe: %2\n").arg(QCoreApplication::applicationName(), message);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

glimmra::LedStream* attach(const Arguments& arguments, usrGlimmra* display) {
    if (arguments.isEmpty() || !display) {
        return nullptr;
    }
    const std::variant<Settings, QString> parsed = parseArguments(arguments);
    if (const QString* error = std::get_if<QString>(&parsed)) {
        complain(*error + QStringLiteral(" Es werden keine LEDs gesendet."));
        return nullptr;
    }
    const Settings& settings = std::get<Settings>(parsed);
    auto* stream = new glimmra::LedStream(display, display);
    QObject::connect(stream, &glimmra::LedStream::errorOccurred, stream, &complain);
    stream->setRate(settings.rate);
    stream->setTargets(settings.targets);
    return stream;
}

} // namespace ledoutput
