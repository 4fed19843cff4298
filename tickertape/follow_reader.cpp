#include "follow_reader.h"

#include "platform/file_access.h"
#include "ticker_engine.h"

#include <QFileInfo>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tickertape {

namespace {

// A look reads at most this much, so that a source that never pauses still lets the
// lines read so far reach the display.
constexpr qint64 maxBytesPerLook = 4 * 1024 * 1024;

// Whether `fd` has something to read (or its end) now, without waiting.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, 0);
        if (n >= 0) {
            return n > 0;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

} // namespace

// The window keeps the newest lines and cuts no total, so the collector keeps every line
// and cuts each at the length a file's line is cut at.
FollowReader::FollowReader(const QString& path)
    : path_(path), collector_(INT_MAX, maxTextLength, std::numeric_limits<qsizetype>::max()) {}

FollowReader::~FollowReader() {
    closeSource();
    if (watch_ >= 0) {
        ::close(watch_);
    }
}

bool FollowReader::open() {
    if (isStandardInput()) {
        if (::fcntl(STDIN_FILENO, F_GETFD) < 0) {
            error_ = platform::errorText(errno);
            return false;
        }
        // Never set non-blocking: that would change the terminal or pipe for every other
        // process sharing it. Reads follow poll() instead.
        fd_ = STDIN_FILENO;
        pipe_ = true;
        return true;
    }
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        return openPipe();
    }
    if (!openFile()) {
        return false;
    }
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0) {
        // The folder tells of a file put in place of this one.
        ::inotify_add_watch(watch_, QFile::encodeName(QFileInfo(path_).absolutePath()).constData(),
                            IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR);
        watchFile();
    }
    return true;
}

bool FollowReader::openFile() {
    auto file = std::make_unique<QFile>();
    const platform::OpenResult opened = platform::openRegularFile(*file, path_);
    if (!opened.ok) {
        error_ = opened.reason;
        return false;
    }
    struct stat st {};
    if (::fstat(file->handle(), &st) != 0) {
        error_ = platform::errorText(errno);
        return false;
    }
    closeSource();
    file_ = std::move(file);
    fd_ = file_->handle();
    device_ = st.st_dev;
    inode_ = st.st_ino;
    offset_ = 0;
    return true;
}

bool FollowReader::openPipe() {
    // Without blocking: opening a FIFO for reading otherwise waits for a writer.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = platform::errorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        error_ = platform::notRegularFileReason(path_);
        if (error_.isEmpty()) {
            error_ = platform::errorText(QFileDevice::OpenError);
        }
        return false;
    }
    closeSource();
    fd_ = fd;
    pipe_ = true;
    return true;
}

void FollowReader::watchFile() {
    if (watch_ < 0) {
        return;
    }
    if (fileWatch_ >= 0) {
        ::inotify_rm_watch(watch_, fileWatch_);
    }
    fileWatch_ =
        ::inotify_add_watch(watch_, QFile::encodeName(path_).constData(),
                            IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF);
}

void FollowReader::drainWatch() {
    if (watch_ < 0) {
        return;
    }
    // What happened does not matter: each look checks size and file anew.
    alignas(inotify_event) std::array<char, 4096> events{};
    while (::read(watch_, events.data(), events.size()) > 0) {
    }
}

void FollowReader::closeSource() {
    if (file_) {
        file_.reset();
    } else if (fd_ >= 0 && fd_ != STDIN_FILENO) {
        ::close(fd_);
    }
    fd_ = -1;
}

int FollowReader::waitDescriptor() const {
    return pipe_ ? fd_ : watch_;
}

FollowStep FollowReader::look() {
    FollowStep step;
    if (fd_ < 0) {
        step.error = platform::errorText(EBADF);
        return step;
    }
    drainWatch();
    if (!pipe_) {
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_size < offset_) {
            // Truncated: what is there now is new text from its start.
            collector_.restart();
            ::lseek(fd_, 0, SEEK_SET);
            offset_ = 0;
        }
    }
    // Only once the old file is read to its end does a replacement count.
    bool atEnd = false;
    if (readAvailable(step, atEnd) && atEnd && !pipe_ && reopenIfReplaced()) {
        readAvailable(step, atEnd);
    }
    step.lines = collector_.takeLines();
    step.lineCut = collector_.takeLineCut();
    return step;
}

bool FollowReader::readAvailable(FollowStep& step, bool& atEnd) {
    atEnd = false;
    std::array<char, 64 * 1024> buffer{};
    qint64 total = 0;
    while (total < maxBytesPerLook) {
        if (pipe_ && !readable(fd_)) {
            return true;
        }
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return true;
            }
            step.error = platform::errorText(errno);
            return false;
        }
        if (n == 0) {
            atEnd = true;
            if (!pipe_) {
                return true;
            }
            collector_.endLine();
            if (isStandardInput()) {
                step.ended = true;
                return true;
            }
            // The last writer of the FIFO closed it. Opened anew, it waits for the next
            // one, where the old end would report its end on every wait.
            collector_.restart();
            if (!openPipe()) {
                step.error = error_;
                return false;
            }
            return true;
        }
        step.gotBytes = true;
        total += n;
        offset_ += n;
        collector_.feed(buffer.data(), n);
    }
    return true;
}

bool FollowReader::reopenIfReplaced() {
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) {
        // Gone for now (rotated, the new one not yet there): the old one is kept.
        return false;
    }
    if (st.st_dev == device_ && st.st_ino == inode_) {
        return false;
    }
    // What the old file held to its end is read; the new one starts a new text.
    collector_.restart();
    if (!openFile()) {
        // Not readable (yet): tried again at the next look.
        error_.clear();
        return false;
    }
    watchFile();
    return true;
}

QStringList FollowReader::endUnendedLine() {
    collector_.endLine();
    return collector_.takeLines();
}

} // namespace tickertape
