#include "xsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

namespace e2e {

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        pause(100);
    }
    return true;
}

XSession::XSession() {
    if (!startServer()) {
        display_ = -1;
    }
}

XSession::~XSession() {
    endSession(programs_, server_.get());
}

bool XSession::startServer() {
    // A display is free when neither its socket nor its lock file exists; another
    // test may race for it, so a server that dies at once moves on to the next.
    for (int n = 100 + static_cast<int>(QCoreApplication::applicationPid() % 200); n < 700; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
            continue;
        }
        auto server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->setStandardOutputFile(QProcess::nullDevice());
        server->start(QStringLiteral("Xvfb"),
                      {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!server->waitForStarted(5000)) {
            error_ = QStringLiteral("Xvfb cannot be started: ") + server->errorString();
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 && server->state() == QProcess::Running &&
               !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
            QThread::msleep(20);
        }
        if (server->state() == QProcess::Running &&
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
            display_ = n;
            server_ = std::move(server);
            return true;
        }
        server->kill();
        server->waitForFinished(2000);
    }
    error_ = QStringLiteral("no free X display found");
    return false;
}

QProcessEnvironment XSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QProcess* XSession::launch(const QString& program, const QStringList& args,
                           const QString& workingDirectory) {
    return launchInto(programs_, environment(), program, args, workingDirectory);
}

QByteArray XSession::run(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return process.readAllStandardOutput();
}

QString XSession::waitForWindow(const QString& caption, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    const QString pattern =
        QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$');
    while (timer.elapsed() < timeoutMs) {
        const QByteArray out = run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), pattern});
        const QList<QByteArray> ids = out.trimmed().split('\n');
        if (!ids.isEmpty() && !ids.constFirst().isEmpty()) {
            pause(300); // let the first paint land
            return QString::fromLatin1(ids.constLast());
        }
        pause(100);
    }
    return {};
}

bool XSession::waitForWindowGone(const QString& caption, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    const QString pattern =
        QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$');
    while (timer.elapsed() < timeoutMs) {
        const QByteArray out = run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), pattern});
        if (out.trimmed().isEmpty()) {
            return true;
        }
        pause(100);
    }
    return false;
}

QRect XSession::geometry(const QString& window) {
    const QByteArray out = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                           QStringLiteral("--shell"), window});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> kv = line.split('=');
        if (kv.size() != 2) {
            continue;
        }
        const int v = kv[1].toInt();
        if (kv[0] == "X")
            x = v;
        else if (kv[0] == "Y")
            y = v;
        else if (kv[0] == "WIDTH")
            w = v;
        else if (kv[0] == "HEIGHT")
            h = v;
    }
    return {x, y, w, h};
}

void XSession::focus(const QString& window) {
    // No window manager runs here, so focus is set directly.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    pause(100);
}

void XSession::moveMouse(int x, int y) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    pause(50);
}

void XSession::click(int x, int y, int button) {
    moveMouse(x, y);
    run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
    pause(100);
}

void XSession::mouseDown(int button) {
    run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QString::number(button)});
    pause(50);
}

void XSession::mouseUp(int button) {
    run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QString::number(button)});
    pause(50);
}

void XSession::key(const QString& keys) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
    pause(150);
}

void XSession::type(const QString& text) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    pause(150);
}

QImage XSession::screenshot() {
    const QByteArray png =
        run(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QProcess* launchInto(std::vector<std::unique_ptr<QProcess>>& programs,
                     const QProcessEnvironment& environment, const QString& program,
                     const QStringList& args, const QString& workingDirectory) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingDirectory.isEmpty()) {
        process->setWorkingDirectory(workingDirectory);
    }
    process->start(program, args);
    process->waitForStarted(5000);
    programs.push_back(std::move(process));
    return programs.back().get();
}

void endSession(std::vector<std::unique_ptr<QProcess>>& programs, QProcess* server) {
    for (auto& p : programs) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    programs.clear();
    if (server) {
        server->terminate();
        if (!server->waitForFinished(3000)) {
            server->kill();
            server->waitForFinished(3000);
        }
    }
}

QPoint findImage(const QImage& whole, const QImage& part, QPoint near, QSize range) {
    const QImage a = whole.convertToFormat(QImage::Format_RGB32);
    const QImage b = part.convertToFormat(QImage::Format_RGB32);
    for (int dy = 0; dy < range.height(); ++dy) {
        for (int dx = 0; dx < range.width(); ++dx) {
            const QPoint at = near + QPoint(dx, dy);
            if (at.x() < 0 || at.y() < 0 || at.x() + b.width() > a.width() ||
                at.y() + b.height() > a.height()) {
                continue;
            }
            bool same = true;
            for (int y = 0; y < b.height() && same; ++y) {
                for (int x = 0; x < b.width() && same; ++x) {
                    same = a.pixel(at.x() + x, at.y() + y) == b.pixel(x, y);
                }
            }
            if (same) {
                return at;
            }
        }
    }
    return {-1, -1};
}

} // namespace e2e
