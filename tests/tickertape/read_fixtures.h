#pragma once

#include "tickertape/file_loading.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace testsupport {

// Notes every progress dialog that shows while it lives.
class ProgressWatch final : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    QList<QPointer<QProgressDialog>> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(watched)) {
                shown << dialog;
            }
        }
        return false;
    }
};

// Stands in for a file on a share that hangs: the read waits until the test opens the
// gate, then asks whether to go on, as a real read does after each piece, and gives
// `answer`. Only `state` is shared with the reading thread, which may outlive the test;
// each copy of the reader holds it, so its use count falls back once a thread is done.
class GatedReader {
public:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool open = false;
        bool returned = false;
        tickertape::TextFileResult answer;
    };

    explicit GatedReader(tickertape::TextFileResult answer = {}) {
        state->answer = std::move(answer);
    }
    // Lets a read that is still waiting end, so no thread waits on past the test.
    ~GatedReader() { open(); }
    GatedReader(const GatedReader&) = delete;
    GatedReader& operator=(const GatedReader&) = delete;

    tickertape::TextFileReader reader() const {
        return [s = state](const QString&, const tickertape::ReadProgress& progress) {
            std::unique_lock lock(s->mutex);
            s->started = true;
            s->changed.notify_all();
            s->changed.wait(lock, [&] { return s->open; });
            tickertape::TextFileResult result = s->answer;
            lock.unlock();
            result.stopped = progress && !progress(1, 2);
            lock.lock();
            s->returned = true;
            s->changed.notify_all();
            return result;
        };
    }

    void open() {
        const std::lock_guard lock(state->mutex);
        state->open = true;
        state->changed.notify_all();
    }
    bool started() const {
        const std::lock_guard lock(state->mutex);
        return state->started;
    }
    bool returned() const {
        const std::lock_guard lock(state->mutex);
        return state->returned;
    }
    const std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace testsupport
