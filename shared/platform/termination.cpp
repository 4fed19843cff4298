#include "termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A signal handler can reach nothing but this: the end of the pair it writes to.
int signalWriteEnd = -1;

void onSignal(int) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(signalWriteEnd, "q", 1);
    errno = saved;
}

} // namespace

void quitOnTerminationSignals(QCoreApplication& app) {
    int pair[2];
    if (signalWriteEnd >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
        return;
    }
    signalWriteEnd = pair[0];
    auto* notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd = pair[1]] {
        char drained[16];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace platform
