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
    LineCollector(int maxLines, int maxLength, qsizetype maxTotal)
        : maxLines_(std::max(0, maxLines)), maxLength_(std::max(1, maxLength)),
          maxTotal_(std::max<qsizetype>(0, maxTotal)) {}

    // Enough lines are kept, or the total is reached: nothing more is read.
    bool done() const { return lines_.size() >= maxLines_ || totalReached_; }
    bool lineCut() const { return lineCut_; }
    bool totalReached() const { return totalReached_; }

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
            if (done()) {
                return false;
            }
            i += stop - begin;
            if (stop == end) {
                break;
            }
            afterCr_ = *stop == '\r';
            ++i;
            finishLine();
            if (done()) {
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
    // How many characters the line being read may keep.
    qsizetype room() const { return std::min<qsizetype>(maxLength_, maxTotal_ - total_); }

    void append(const char* data, qsizetype size) {
        if (size <= 0) {
            return;
        }
        const qsizetype chars = room();
        if (chars == 0) {
            // Text past the total: nothing more is kept, and nothing more is read.
            totalReached_ = true;
            return;
        }
        // UTF-8 needs at most three bytes for one UTF-16 unit (four for a pair), so this
        // many bytes always fill the line to its room, a byte order mark included.
        const qsizetype maxBytes = chars * 3 + 3;
        const qsizetype take = std::min(size, maxBytes - line_.size());
        if (take < size) {
            cut_ = true;
            // This line alone passes the total: it is kept as far as it goes, and the
            // rest of the file is not read.
            if (chars < maxLength_) {
                totalReached_ = true;
            }
        }
        if (take > 0) {
            line_.append(data, take);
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
        if (!line_.isEmpty() && lines_.size() < maxLines_ && room() > 0) {
            if (cut_) {
                dropIncompleteUtf8Tail(line_);
            }
            const qsizetype chars = room();
            // A line of nothing but a byte order mark decodes to no text at all.
            QString text = decode(line_);
            if (text.size() > chars) {
                qsizetype n = chars;
                if (text.at(n - 1).isHighSurrogate()) {
                    --n;
                }
                text.truncate(n);
                cut_ = true;
            }
            if (!text.isEmpty()) {
                // Decoding reserves a unit for every byte: give back what the text
                // does not use, so a cut line of wide characters keeps no more.
                text.squeeze();
                total_ += text.size();
                lines_.append(std::move(text));
                if (cut_ && chars < maxLength_) {
                    totalReached_ = true;
                } else if (cut_) {
                    lineCut_ = true;
                }
            }
        }
        // Capacity kept for the next line: no new buffer for every line.
        line_.resize(0);
        cut_ = false;
    }

    static QString decode(const QByteArray& bytes) {
        if (platform::isValidUtf8(bytes.constData(), bytes.size())) {
            return QString::fromUtf8(bytes);
        }
        // One byte is one character here.
        return platform::fromCp1252(bytes);
    }

    const int maxLines_;
    const int maxLength_;
    const qsizetype maxTotal_;
    QStringList lines_;
    qsizetype total_ = 0;
    QByteArray line_;
    bool firstLine_ = true;
    bool afterCr_ = false;
    bool cut_ = false;
    bool lineCut_ = false;
    bool totalReached_ = false;
};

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
