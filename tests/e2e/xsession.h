#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace e2e {

// The suite's programs with their main windows' captions; still: nothing on the display
// moves by itself once it is shown (no clock, no ticker).
struct Program {
    const char* name;
    const char* caption;
    bool still;
};
inline constexpr Program programs[] = {
    {"dotpaint", "QX-Glimmra-Draw", true}, {"glyphforge", "QX-Glimmra-ZeichenEditor", true},
    {"pegjump", "QX-Glimmra-Nimm", true},  {"tickertape", "QX-Glimmra-Laufschrift", false},
    {"dotclock", "QX-Glimmra-Uhr", false}, {"clockfx", "QX-Glimmra-Uhr 2", false},
};

// A private X server for one test: started on a free display, stopped with the object.
// Programs run in it are driven with xdotool and photographed with ImageMagick.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool isRunning() const { return display_ >= 0; }
    QString display() const { return QStringLiteral(":%1").arg(display_); }
    QString error() const { return error_; }

    // Starts a program in this display; it is killed with the session.
    QProcess* launch(const QString& program, const QStringList& args = {},
                     const QString& workingDirectory = {});

    // The id of the visible window whose caption is exactly `caption`, or empty.
    QString waitForWindow(const QString& caption, int timeoutMs = 15000);
    bool waitForWindowGone(const QString& caption, int timeoutMs = 10000);
    QRect geometry(const QString& window);
    void focus(const QString& window);

    // Input through the XTEST extension, as real devices give it.
    void moveMouse(int x, int y);
    void click(int x, int y, int button = 1);
    void mouseDown(int button = 1);
    void mouseUp(int button = 1);
    void key(const QString& keys);
    void type(const QString& text);

    QImage screenshot();
    // The colour at a point of a fresh screenshot, as 0xRRGGBB.
    static QRgb rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    // Runs a command in the session and returns its standard output.
    QByteArray run(const QString& program, const QStringList& args, int timeoutMs = 10000);

private:
    QProcessEnvironment environment() const;
    bool startServer();

    int display_ = -1;
    QString error_;
    std::unique_ptr<QProcess> server_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

// Where `part` lies in `whole`, at `near` or up to `range` pixels right of and below
// it, pixel for pixel; (-1, -1) when it is not there.
QPoint findImage(const QImage& whole, const QImage& part, QPoint near, QSize range);

// Waits while the event loop runs.
void pause(int ms);

// Polls `done` every 100 ms, with the event loop running, for at most `ms`.
bool waitUntil(const std::function<bool()>& done, int ms);

// Starts a program in an environment, its output passed through, and keeps it in
// `programs` so that its session ends it.
QProcess* launchInto(std::vector<std::unique_ptr<QProcess>>& programs,
                     const QProcessEnvironment& environment, const QString& program,
                     const QStringList& args, const QString& workingDirectory);

// Ends the programs a session started, then its server (which may be none).
void endSession(std::vector<std::unique_ptr<QProcess>>& programs, QProcess* server);

} // namespace e2e
