// Preloaded into a program under test: read() of the one regular file named by
// STALL_READ_FILE (its absolute path) stalls once the first block of it has been read,
// as a file on a hung network share does. STALL_READ_SECONDS makes each stall end after
// that many seconds; without it a stall never ends.
#undef _FORTIFY_SOURCE // its inline read() would stand in for this one
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

bool stalls(int fd) {
    const char* name = std::getenv("STALL_READ_FILE");
    struct stat info {};
    if (name == nullptr || name[0] == '\0' || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return false;
    }
    target[length] = '\0';
    // Past the start: the first block is in.
    return std::strcmp(target, name) == 0 && lseek(fd, 0, SEEK_CUR) > 0;
}

void stall() {
    const char* seconds = std::getenv("STALL_READ_SECONDS");
    if (seconds != nullptr && seconds[0] != '\0') {
        timespec wait{std::atoi(seconds), 0};
        while (nanosleep(&wait, &wait) != 0) {
        }
        return;
    }
    for (;;) {
        sleep(3600);
    }
}

} // namespace

// Without noexcept, as glibc declares it (a cancellation point); clang holds us to that.
extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    // Several threads may read at once; each finds the same function.
    static std::atomic<ReadFunction> next{nullptr};
    ReadFunction real = next.load();
    if (real == nullptr) {
        real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
        next.store(real);
    }
    if (stalls(fd)) {
        stall();
    }
    return real(fd, buffer, size);
}
