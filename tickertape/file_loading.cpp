#include "file_loading.h"

#include "platform/file_access.h"

#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace tickertape {

namespace {

// The progress bar counts in tenths of a percent.
constexpr int progressSteps = 1000;
// How often the progress bar follows the read.
constexpr int progressIntervalMs = 50;

} // namespace

// What the worker and this object share; the worker holds nothing else of ours.
struct TextFileLoad::Shared {
    std::atomic<bool> abandoned{false};
    std::atomic<int> progress{0};
    std::mutex mutex;
    // Both under the mutex. `wake` is cleared when the read is given up, before the
    // object it posts to can go.
    std::optional<TextFileResult> result;
    std::function<void()> wake;
};

TextFileLoad::TextFileLoad(const QString& path, TextFileReader reader)
    : shared_(std::make_shared<Shared>()), path_(path) {
    // By name: a functor's slot object would be built on the worker and read and freed
    // here, with nothing between the two sides but Qt's own event queue.
    shared_->wake = [this] { QMetaObject::invokeMethod(this, "quitWait", Qt::QueuedConnection); };
    auto work = [shared = shared_, path, reader = std::move(reader)] {
        TextFileResult result = reader(path, [&shared](qint64 done, qint64 size) {
            if (size > 0) {
                shared->progress.store(
                    static_cast<int>(std::min(done, size) * progressSteps / size));
            }
            return !shared->abandoned.load();
        });
        const std::lock_guard lock(shared->mutex);
        if (shared->abandoned.load()) {
            return;
        }
        shared->result = std::move(result);
        shared->wake();
    };
    try {
        // Detached: the process may end while the read still waits for its file.
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& error) {
        TextFileResult failed;
        failed.ok = false;
        failed.error = platform::errorText(error.code().value());
        shared_->result = std::move(failed);
    }
}

TextFileLoad::~TextFileLoad() {
    abandon();
}

void TextFileLoad::abandon() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->abandoned.store(true);
        shared_->wake = nullptr;
    }
    abandoned_ = true;
    quitWait();
}

bool TextFileLoad::finished() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->result.has_value();
}

void TextFileLoad::quitWait() {
    if (loop_) {
        loop_->quit();
    }
}

std::optional<TextFileResult> TextFileLoad::wait(QWidget* window, const QString& caption) {
    QEventLoop loop;
    loop_ = &loop;
    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(progressDelayMs);
    // Input given meanwhile is kept and handled afterwards, when the list is in place.
    if (!finished() && !abandoned_) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!finished() && !abandoned_) {
        QProgressDialog dialog(
            QStringLiteral("Die Datei \"%1\" wird gelesen...").arg(QDir::toNativeSeparators(path_)),
            QStringLiteral("Abbrechen"), 0, progressSteps, window);
        dialog.setWindowTitle(caption);
        // Not modal: the window's close box and "Beenden" stay usable, and end the read.
        dialog.setWindowModality(Qt::NonModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setMinimumDuration(0);
        connect(&dialog, &QProgressDialog::canceled, this, &TextFileLoad::abandon);
        QTimer progress;
        connect(&progress, &QTimer::timeout, &dialog,
                [&dialog, this] { dialog.setValue(shared_->progress.load()); });
        progress.start(progressIntervalMs);
        dialog.setValue(shared_->progress.load());
        dialog.show();
        if (!finished() && !abandoned_) {
            loop.exec();
        }
    }
    loop_ = nullptr;
    if (abandoned_) {
        return std::nullopt;
    }
    const std::lock_guard lock(shared_->mutex);
    return std::move(shared_->result);
}

} // namespace tickertape
