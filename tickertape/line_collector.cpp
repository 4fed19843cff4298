#include "line_collector.h"

#include "platform/codepage.h"

namespace tickertape {

QString decodeLine(const QByteArray& bytes) {
    if (platform::isValidUtf8(bytes.constData(), bytes.size())) {
        return QString::fromUtf8(bytes);
    }
    // One byte is one character here.
    return platform::fromCp1252(bytes);
}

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

bool LineCollector::feed(const char* data, qsizetype size) {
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
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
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

void LineCollector::append(const char* data, qsizetype size) {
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

void LineCollector::finishLine() {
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
        QString text = decodeLine(line_);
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

} // namespace tickertape
