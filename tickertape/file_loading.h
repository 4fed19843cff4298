#pragma once

#include "text_file.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QWidget;

namespace tickertape {

// How long a read runs before the progress dialog shows.
inline constexpr int progressDelayMs = 500;

// What reads the file on the worker thread; readTextFile unless a test stands in.
using TextFileReader = std::function<TextFileResult(const QString& path, const ReadProgress&)>;

// One read of a text file on a thread of its own, never one of Qt's shared pool, so a
// read that never returns blocks nothing else. Nothing waits for that thread: a read
// given up runs on unobserved until its file answers, touching only state it shares
// with this object, and its result is dropped; the process can end meanwhile.
class TextFileLoad final : public QObject {
    Q_OBJECT
public:
    // Starts reading `path` with `reader`.
    explicit TextFileLoad(const QString& path, TextFileReader reader = readTextFile);
    // Gives the read up if it still runs.
    ~TextFileLoad() override;

    // The result, with this thread's event loop running meanwhile. Input waits until
    // the read is done or the progress dialog shows: a read that takes longer than
    // progressDelayMs shows one over `window`, captioned `caption`, whose "Abbrechen"
    // gives up the read. Nothing when the read was given up.
    std::optional<TextFileResult> wait(QWidget* window, const QString& caption);

    // Gives the read up: wait() returns at once with nothing.
    void abandon();

private:
    struct Shared;
    bool finished() const;
    // Posted to by the worker when its result is in.
    Q_INVOKABLE void quitWait();

    std::shared_ptr<Shared> shared_;
    QString path_;
    QEventLoop* loop_ = nullptr;
    bool abandoned_ = false;
};

} // namespace tickertape
