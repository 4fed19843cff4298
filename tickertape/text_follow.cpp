#include "text_follow.h"

#include "follow_reader.h"
#include "platform/file_access.h"
#include "ticker_engine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tickertape {

namespace {

using Clock = std::chrono::steady_clock;

// A line without its line break counts after the source was quiet this long.
constexpr auto quietTime = std::chrono::milliseconds(1000);
// How often a file is looked at where no watch tells of changes.
constexpr int lookAgainMs = 1000;
// How long the window waits for the reader to end.
constexpr auto endWait = std::chrono::milliseconds(2000);

} // namespace

// What the reader and the object share; the reader holds nothing else of ours.
struct TextFollow::Shared {
    ~Shared() {
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    // Written to wake the reader from its wait.
    int wakeFd = -1;
    std::mutex mutex;
    std::condition_variable endedChanged;
    // All under the mutex. `post` is cleared when the object goes, before it can.
    bool stop = false;
    bool ended = false;
    bool posted = false;
    FollowNews news;
    qsizetype newsChars = 0;
    std::function<void()> post;

    // Adds lines as the list keeps them: the newest ones, so that a window that lags
    // behind a fast source costs no more memory than the list.
    void add(FollowStep& step) {
        const std::lock_guard lock(mutex);
        for (QString& line : step.lines) {
            newsChars += line.size();
            news.lines.append(std::move(line));
        }
        while (news.lines.size() > 1 &&
               (news.lines.size() > maxTextLines || newsChars > maxTotalTextLength)) {
            newsChars -= news.lines.constFirst().size();
            news.lines.removeFirst();
        }
        news.lineCut = news.lineCut || step.lineCut;
        if (!step.error.isEmpty()) {
            news.error = step.error;
        }
        if (!news.lines.isEmpty() || news.lineCut || !news.error.isEmpty()) {
            tellLocked();
        }
    }

    void tellLocked() {
        if (!posted && post) {
            posted = true;
            post();
        }
    }
};

namespace {

// Waits until `reader` has something, the wake descriptor is written, or `timeoutMs`
// passed (-1: no limit).
void waitForChange(const FollowReader& reader, int wakeFd, int timeoutMs) {
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {reader.waitDescriptor(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    if (::poll(fds, count, timeoutMs) < 0 && errno != EINTR) {
        // Nothing to wait on works: look again later, never in a tight loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(lookAgainMs));
    }
}

} // namespace

TextFollow::TextFollow(const QString& path, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), path_(path) {
    // By name, as the file reader posts: no slot object crosses the threads.
    shared_->post = [this] { QMetaObject::invokeMethod(this, "tell", Qt::QueuedConnection); };
    shared_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    QString failure;
    if (shared_->wakeFd < 0) {
        failure = platform::errorText(errno);
    } else {
        try {
            std::thread([shared = shared_, path] { run(shared, path); }).detach();
        } catch (const std::system_error& error) {
            failure = platform::errorText(error.code().value());
        }
    }
    if (!failure.isEmpty()) {
        FollowStep step;
        step.error = failure;
        shared_->ended = true;
        shared_->add(step);
    }
}

TextFollow::~TextFollow() {
    std::unique_lock lock(shared_->mutex);
    shared_->post = nullptr;
    shared_->stop = true;
    if (shared_->wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(shared_->wakeFd, &one, sizeof one);
    }
    shared_->endedChanged.wait_for(lock, endWait, [this] { return shared_->ended; });
}

void TextFollow::tell() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->posted = false;
    }
    Q_EMIT news();
}

FollowNews TextFollow::take() {
    const std::lock_guard lock(shared_->mutex);
    shared_->newsChars = 0;
    return std::exchange(shared_->news, FollowNews());
}

bool TextFollow::ended() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

void TextFollow::run(const std::shared_ptr<Shared>& shared, const QString& path) {
    const auto stopped = [&shared] {
        const std::lock_guard lock(shared->mutex);
        return shared->stop;
    };
    {
        FollowReader reader(path);
        if (!reader.open()) {
            FollowStep step;
            step.error = reader.error();
            shared->add(step);
        } else {
            Clock::time_point lastBytes = Clock::now();
            while (!stopped()) {
                FollowStep step = reader.look();
                const bool done = step.ended || !step.error.isEmpty();
                if (step.gotBytes) {
                    lastBytes = Clock::now();
                }
                if (!step.gotBytes && reader.hasUnendedLine() &&
                    Clock::now() - lastBytes >= quietTime) {
                    step.lines.append(reader.endUnendedLine());
                }
                shared->add(step);
                if (done) {
                    break;
                }
                if (step.gotBytes) {
                    continue; // there may be more at once
                }
                int timeoutMs = reader.isPipe() ? -1 : lookAgainMs;
                if (reader.hasUnendedLine()) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        quietTime - (Clock::now() - lastBytes));
                    timeoutMs = static_cast<int>(std::max<std::int64_t>(1, left.count()));
                }
                waitForChange(reader, shared->wakeFd, timeoutMs);
            }
        }
    }
    const std::lock_guard lock(shared->mutex);
    shared->ended = true;
    shared->endedChanged.notify_all();
    // The window may have asked already and found nothing: tell it the reader is gone.
    shared->tellLocked();
}

} // namespace tickertape
