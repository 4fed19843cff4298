#include "frame_assembler.h"
#include "listen_options.h"
#include "picture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

void print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace

int main(int argc, char** argv) {
    // Output redirected to a file past the user's file-size limit fails, and is not the
    // end of the listener.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const ledlisten::ListenOptions options = ledlisten::parseListenArguments(arguments);
    switch (options.action) {
    case ledlisten::ListenOptions::Action::Help:
    case ledlisten::ListenOptions::Action::Version:
        print(stdout, options.text);
        return 0;
    case ledlisten::ListenOptions::Action::Error:
        print(stderr, options.text);
        return 2;
    case ledlisten::ListenOptions::Action::Listen:
        break;
    }

    QCoreApplication app(argc, argv);
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::Any, options.port)) {
        print(stderr, QStringLiteral("glimmra-led: Der Port %1 lässt sich nicht öffnen; "
                                     "ihn benutzt wohl schon ein anderes Programm.\n")
                          .arg(options.port));
        return 1;
    }
    std::unique_ptr<ledlisten::FrameAssembler> assembler;
    if (options.e131) {
        assembler = std::make_unique<ledlisten::E131Assembler>(options.universe);
    } else {
        assembler = std::make_unique<ledlisten::DdpAssembler>();
    }
    print(stderr, QStringLiteral("glimmra-led: Empfange %1 auf Port %2.\n")
                      .arg(options.e131 ? QStringLiteral("E1.31") : QStringLiteral("DDP"))
                      .arg(options.port));

    QElapsedTimer clock;
    clock.start();
    int shown = 0;
    const auto show = [&](const QByteArray& frame) {
        ++shown;
        const QString body = options.hex ? ledlisten::hexRows(frame, options.columns)
                                         : ledlisten::picture(frame, options.columns);
        print(stdout, QStringLiteral("Bild %1 · %2 LEDs · %3 ms\n%4\n")
                          .arg(shown)
                          .arg(frame.size() / 3)
                          .arg(clock.elapsed())
                          .arg(body));
        if (options.frames > 0 && shown >= options.frames) {
            QCoreApplication::exit(0);
        }
    };
    // E1.31 has no end-of-frame mark: a frame that no next one follows is shown after
    // a quiet moment.
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(100);
    QObject::connect(&quiet, &QTimer::timeout, &app, [&] {
        if (const std::optional<QByteArray> frame = assembler->flush()) {
            show(*frame);
        }
    });
    QObject::connect(&socket, &QUdpSocket::readyRead, &app, [&] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            if (const std::optional<QByteArray> frame = assembler->add(datagram.data())) {
                show(*frame);
            }
            if (options.frames > 0 && shown >= options.frames) {
                return;
            }
        }
        quiet.start();
    });
    return app.exec();
}
