#include "text_file.h"

#include "line_collector.h"

#include "platform/file_access.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace tickertape {

namespace {

// Fills up to `size` bytes; gives how many (0 at the end), or -1 with `error` set.
using ReadPiece = std::function<qint64(char* data, qint64 size, QString& error)>;

TextFileResult readPieces(const ReadPiece& read, qint64 size, int maxLines, int maxLength,
                          qsizetype maxTotal, const ReadProgress& progress) {
    TextFileResult result;
    LineCollector collector(maxLines, maxLength, maxTotal);
    std::array<char, 64 * 1024> buffer{};
    qint64 total = 0;
    for (;;) {
        const qint64 n = read(buffer.data(), static_cast<qint64>(buffer.size()), result.error);
        if (n < 0) {
            result.ok = false;
            break;
        }
        if (n == 0 || !collector.feed(buffer.data(), n)) {
            break;
        }
        total += n;
        if (progress && !progress(total, size)) {
            result.stopped = true;
            break;
        }
    }
    result.lines = collector.finish();
    result.lineCut = collector.lineCut();
    result.totalReached = collector.totalReached();
    return result;
}

} // namespace

TextFileResult readTextLines(QIODevice& device, int maxLines, int maxLength, qsizetype maxTotal,
                             const ReadProgress& progress) {
    const qint64 size = device.isSequential() ? 0 : device.size();
    return readPieces(
        [&device](char* data, qint64 n, QString& error) {
            errno = 0;
            const qint64 got = device.read(data, n);
            if (got < 0) {
                // The German reason, never the device's own text.
                error = platform::errorText(errno, QFileDevice::ReadError);
            }
            return got;
        },
        size, maxLines, maxLength, maxTotal, progress);
}

TextFileResult readTextFile(const QString& path, const ReadProgress& progress) {
    QFile file;
    const platform::OpenResult opened = platform::openRegularFile(file, path);
    if (!opened.ok) {
        TextFileResult result;
        result.ok = false;
        result.error = opened.reason;
        return result;
    }
    // Read from the descriptor itself, so that a read error gives its German reason.
    const int fd = file.handle();
    return readPieces(
        [fd](char* data, qint64 n, QString& error) -> qint64 {
            for (;;) {
                const ssize_t got = ::read(fd, data, static_cast<size_t>(n));
                if (got >= 0) {
                    return got;
                }
                if (errno != EINTR) {
                    error = platform::errorText(errno);
                    return -1;
                }
            }
        },
        file.size(), maxTextLines, maxTextLength, maxTotalTextLength, progress);
}

TextFileResult readTextLines(const QByteArray& bytes, int maxLines, int maxLength,
                             qsizetype maxTotal) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readTextLines(buffer, maxLines, maxLength, maxTotal);
}

} // namespace tickertape
