#include "file_loading.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace tickertape {

namespace {

// The progress bar counts in tenths of a percent.
constexpr int progressSteps = 1000;

} // namespace

std::optional<TextFileResult> readTextFileWithProgress(const QString& path, QWidget* window,
                                                       const QString& caption) {
    QFuture<TextFileResult> future = QtConcurrent::run([path](QPromise<TextFileResult>& promise) {
        promise.setProgressRange(0, progressSteps);
        TextFileResult result = readTextFile(path, [&promise](qint64 done, qint64 size) {
            if (size > 0) {
                promise.setProgressValue(
                    static_cast<int>(std::min(done, size) * progressSteps / size));
            }
            return !promise.isCanceled();
        });
        promise.addResult(std::move(result));
    });

    QEventLoop loop;
    QFutureWatcher<TextFileResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(progressDelayMs);
    // Input given meanwhile is kept and handled afterwards, when the list is in place.
    if (!future.isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!future.isFinished()) {
        QProgressDialog dialog(
            QStringLiteral("Die Datei \"%1\" wird gelesen...").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Abbrechen"), 0, progressSteps, window);
        dialog.setWindowTitle(caption);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setMinimumDuration(0);
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &dialog,
                         &QProgressDialog::setValue);
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        dialog.show();
        dialog.setValue(future.progressValue());
        if (!future.isFinished() && !dialog.wasCanceled()) {
            loop.exec();
        }
        if (dialog.wasCanceled() || !future.isFinished()) {
            // The worker stops at its next piece; nothing waits for it.
            future.cancel();
            return std::nullopt;
        }
    }
    return future.result();
}

} // namespace tickertape
