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

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

void print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// The width of the terminal the pictures go to, or 0 where none is known (a pipe
// without COLUMNS).
int terminalColumns() {
    winsize size{};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0) {
        return size.ws_col;
    }
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 0;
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
    // Only this machine by default: whoever can send here writes to the terminal.
    if (!socket.bind(QHostAddress(options.bind), options.port)) {
        print(stderr,
              QStringLiteral("glimmra-led: An %1 Port %2 lässt sich nicht empfangen: %3\n")
                  .arg(options.bind)
                  .arg(options.port)
                  .arg(socket.error() == QAbstractSocket::AddressInUseError
                           ? QStringLiteral("ihn benutzt wohl schon ein anderes Programm.")
                           : QStringLiteral("die Adresse gehört nicht zu diesem Rechner.")));
        return 1;
    }
    std::unique_ptr<ledlisten::FrameAssembler> assembler;
    QString protocol;
    switch (options.protocol) {
    case ledlisten::ListenOptions::Protocol::Ddp:
        assembler = std::make_unique<ledlisten::DdpAssembler>();
        protocol = QStringLiteral("DDP");
        break;
    case ledlisten::ListenOptions::Protocol::E131:
        assembler = std::make_unique<ledlisten::E131Assembler>(options.universe);
        protocol = QStringLiteral("E1.31");
        break;
    case ledlisten::ListenOptions::Protocol::ArtNet:
        assembler = std::make_unique<ledlisten::ArtNetAssembler>(options.universe);
        protocol = QStringLiteral("Art-Net");
        break;
    }
    print(stderr, QStringLiteral("glimmra-led: Empfange %1 an %2 Port %3.\n")
                      .arg(protocol, options.bind)
                      .arg(options.port));

    QElapsedTimer clock;
    clock.start();
    int shown = 0;
    const auto show = [&](const QByteArray& frame) {
        ++shown;
        const qsizetype leds = frame.size() / 3;
        const QString head =
            QStringLiteral("Bild %1 · %2 LEDs · %3 ms").arg(shown).arg(leds).arg(clock.elapsed());
        if (const std::optional<QString> why = ledlisten::notShown(
                leds, options.columns, options.hex, options.maxLeds, terminalColumns())) {
            print(stdout, QStringLiteral("%1 · %2\n\n").arg(head, *why));
        } else {
            const QString body = options.hex ? ledlisten::hexRows(frame, options.columns)
                                             : ledlisten::picture(frame, options.columns);
            print(stdout, QStringLiteral("%1\n%2\n").arg(head, body));
        }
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
            if (assembler->takeStreamEnd()) {
                print(stdout,
                      QStringLiteral("Datenstrom beendet · %1 ms\n\n").arg(clock.elapsed()));
            }
            if (options.frames > 0 && shown >= options.frames) {
                return;
            }
        }
        quiet.start();
    });
    return app.exec();
}
