#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace e2e {

// A private headless Wayland compositor for one test, with its own runtime folder
// (mode 0700) and socket, so that tests running side by side never meet. Programs
// started in it use Qt's Wayland platform; screenshots come from the compositor.
class WestonSession {
public:
    WestonSession();
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    bool isRunning() const { return server_ != nullptr; }
    QString error() const { return error_; }
    QString socketName() const { return socket_; }
    // The colour of the empty desktop, as 0xRRGGBB.
    static constexpr QRgb background = 0x203040;

    // Starts a program in this compositor; it is killed with the session.
    QProcess* launch(const QString& program, const QStringList& args = {},
                     const QString& workingDirectory = {});

    // The whole output, or a null image when the compositor gives none.
    QImage screenshot();

    QProcessEnvironment environment() const;

private:
    bool start();

    QTemporaryDir runtime_{QStringLiteral("/tmp/glimmra-wayland-XXXXXX")};
    QString socket_;
    QString error_;
    std::unique_ptr<QProcess> server_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

} // namespace e2e
