#include "text_file.h"

#include "platform/codepage.h"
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

// A line cut off inside a UTF-8 sequence loses the incomplete tail, so that the cut
// alone does not make a UTF-8 line look like Windows-1252.
void dropIncompleteUtf8Tail(QByteArray& bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(bytes.at(size - back));
        if ((c & 0xC0) == 0x80) {
            continue; // a continuation byte: look further back for the lead
        }
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) {
            bytes.truncate(size - back);
        }
        return;
    }
}

class LineCollector {
public:
    LineCollector(int maxLines, int maxLength)
        : maxLines_(std::max(0, maxLines)), maxLength_(std::max(1, maxLength)),
          // UTF-8 needs at most three bytes for one UTF-16 unit (four for a pair), so
          // this many bytes always fill a line to its maximum, a byte order mark included.
          maxBytes_(static_cast<qsizetype>(maxLength_) * 3 + 3) {}

    bool full() const { return lines_.size() >= maxLines_; }

    // Feeds bytes; returns false once enough lines are kept.
    bool feed(const char* data, qsizetype size) {
        qsizetype i = 0;
        while (i < size) {
            if (afterCr_) {
                afterCr_ = false;
                if (data[i] == '\n') {
                    ++i;
                    continue;
                }
            }
            const char* begin = data + i;
            const char* end = data + size;
            const char* stop =
                std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
            append(begin, stop - begin);
            i += stop - begin;
            if (stop == end) {
                break;
            }
            afterCr_ = *stop == '\r';
            ++i;
            finishLine();
            if (full()) {
                return false;
            }
        }
        return true;
    }

    QStringList finish() {
        finishLine();
        return std::move(lines_);
    }

private:
    void append(const char* data, qsizetype size) {
        const qsizetype room = maxBytes_ - line_.size();
        if (size > room) {
            size = room;
            cut_ = true;
        }
        if (size > 0) {
            line_.append(data, size);
        }
    }

    void finishLine() {
        if (firstLine_) {
            firstLine_ = false;
            // A UTF-8 byte order mark is no part of the first line.
            if (line_.startsWith("\xEF\xBB\xBF")) {
                line_.remove(0, 3);
            }
        }
        if (!line_.isEmpty() && !full()) {
            if (cut_) {
                dropIncompleteUtf8Tail(line_);
            }
            // A line of nothing but a byte order mark decodes to no text at all.
            QString text = decode(line_);
            if (!text.isEmpty()) {
                lines_.append(std::move(text));
            }
        }
        line_.clear();
        cut_ = false;
    }

    QString decode(const QByteArray& bytes) const {
        if (platform::isValidUtf8(bytes.constData(), bytes.size())) {
            QString text = QString::fromUtf8(bytes);
            qsizetype n = std::min<qsizetype>(text.size(), maxLength_);
            if (n < text.size() && n > 0 && text.at(n - 1).isHighSurrogate()) {
                --n;
            }
            text.truncate(n);
            return text;
        }
        // One byte is one character here.
        return platform::fromCp1252(bytes.left(maxLength_));
    }

    const int maxLines_;
    const int maxLength_;
    const qsizetype maxBytes_;
    QStringList lines_;
    QByteArray line_;
    bool firstLine_ = true;
    bool afterCr_ = false;
    bool cut_ = false;
};

// Fills up to `size` bytes; gives how many (0 at the end), or -1 with `error` set.
using ReadPiece = std::function<qint64(char* data, qint64 size, QString& error)>;

TextFileResult readPieces(const ReadPiece& read, qint64 size, int maxLines, int maxLength,
                          const ReadProgress& progress) {
    TextFileResult result;
    LineCollector collector(maxLines, maxLength);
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
    return result;
}

} // namespace

TextFileResult readTextLines(QIODevice& device, int maxLines, int maxLength,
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
        size, maxLines, maxLength, progress);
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
        file.size(), maxTextLines, maxTextLength, progress);
}

TextFileResult readTextLines(const QByteArray& bytes, int maxLines, int maxLength) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readTextLines(buffer, maxLines, maxLength);
}

} // namespace tickertape
