#include "wlsession.h"

#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>

namespace e2e {

namespace {

// The options this machine's weston takes for a headless output drawn by the CPU:
// older releases name the backend by its module and take --use-pixman, newer ones
// take --backend=headless and --renderer=pixman.
QStringList headlessOptions() {
    QProcess help;
    help.start(QStringLiteral("weston"), {QStringLiteral("--help")});
    help.waitForFinished(10000);
    const QString text =
        QString::fromLocal8Bit(help.readAllStandardOutput() + help.readAllStandardError());
    QStringList options;
    options << (text.contains(QStringLiteral("headless-backend.so"))
                    ? QStringLiteral("--backend=headless-backend.so")
                    : QStringLiteral("--backend=headless"));
    options << (text.contains(QStringLiteral("--renderer")) ? QStringLiteral("--renderer=pixman")
                                                            : QStringLiteral("--use-pixman"));
    return options;
}

} // namespace

WestonSession::WestonSession() {
    if (!start()) {
        server_.reset();
    }
}

WestonSession::~WestonSession() {
    endSession(programs_, server_.get());
}

bool WestonSession::start() {
    if (!runtime_.isValid()) {
        error_ = QStringLiteral("no runtime folder: ") + runtime_.errorString();
        return false;
    }
    // Wayland refuses a runtime folder that others may enter.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    static std::atomic<int> serial{0};
    socket_ = QStringLiteral("glimmra-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);

    // A plain desktop: one colour, no panel, no lock screen, no idle blanking.
    const QString config = QDir(runtime_.path()).filePath(QStringLiteral("weston.ini"));
    {
        QFile ini(config);
        if (!ini.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("cannot write weston.ini");
            return false;
        }
        ini.write("[core]\nidle-time=0\n\n[shell]\nbackground-image=\n"
                  "background-color=0xff203040\npanel-position=none\nlocking=false\n");
    }

    auto server = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    server->setProcessEnvironment(env);
    server->setProcessChannelMode(QProcess::MergedChannels);
    server->setStandardOutputFile(QDir(runtime_.path()).filePath(QStringLiteral("weston.log")));
    // --debug offers the screenshot protocol to clients.
    server->start(QStringLiteral("weston"),
                  headlessOptions()
                      << QStringLiteral("--debug") << QStringLiteral("--socket=") + socket_
                      << QStringLiteral("--width=1280") << QStringLiteral("--height=1024")
                      << QStringLiteral("--config=") + config);
    if (!server->waitForStarted(5000)) {
        error_ = QStringLiteral("weston cannot be started: ") + server->errorString();
        return false;
    }
    const QString socketPath = QDir(runtime_.path()).filePath(socket_);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && server->state() == QProcess::Running &&
           !QFile::exists(socketPath)) {
        QThread::msleep(20);
    }
    if (server->state() != QProcess::Running || !QFile::exists(socketPath)) {
        QFile log(QDir(runtime_.path()).filePath(QStringLiteral("weston.log")));
        log.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("weston did not start: ") + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    server_ = std::move(server);
    // The desktop shell paints its background a moment after the socket is there.
    waitUntil([this] { return !screenshot().isNull(); }, 10000);
    return true;
}

QProcessEnvironment WestonSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // No X server to fall back to: what shows, shows through Wayland.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

QProcess* WestonSession::launch(const QString& program, const QStringList& args,
                                const QString& workingDirectory) {
    return launchInto(programs_, environment(), program, args, workingDirectory);
}

QImage WestonSession::screenshot() {
    // The shooter writes its picture into its working folder under a name of its own.
    QTemporaryDir folder(QDir(runtime_.path()).filePath(QStringLiteral("shot-XXXXXX")));
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(folder.path());
    shooter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000)) {
        shooter.kill();
        shooter.waitForFinished(1000);
        return {};
    }
    const QStringList pictures =
        QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (pictures.isEmpty()) {
        return {};
    }
    return QImage(QDir(folder.path()).filePath(pictures.constFirst()))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace e2e
