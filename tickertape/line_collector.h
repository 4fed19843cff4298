#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace tickertape {

// A line's bytes as text: UTF-8 where they are valid UTF-8, Windows-1252 otherwise.
QString decodeLine(const QByteArray& bytes);
// A line cut off inside a UTF-8 sequence loses the incomplete tail, so that the cut
// alone does not make a UTF-8 line look like Windows-1252.
void dropIncompleteUtf8Tail(QByteArray& bytes);

// Splits bytes into the non-empty lines of a text, piece by piece: CR LF, CR alone and
// LF alone end a line; a UTF-8 byte order mark is no part of the first line. A line is
// cut at `maxLength` characters and the rest of it skipped, and the lines together keep
// at most `maxTotal` characters, so no input costs more memory than the kept lines.
class LineCollector {
public:
    LineCollector(int maxLines, int maxLength, qsizetype maxTotal)
        : maxLines_(std::max(0, maxLines)), maxLength_(std::max(1, maxLength)),
          maxTotal_(std::max<qsizetype>(0, maxTotal)) {}

    // Enough lines are kept, or the total is reached: nothing more is read.
    bool done() const { return lines_.size() >= maxLines_ || totalReached_; }
    bool lineCut() const { return lineCut_; }
    // Whether a line was cut since the last call.
    bool takeLineCut() { return std::exchange(lineCut_, false); }
    bool totalReached() const { return totalReached_; }

    // Feeds bytes; returns false once enough lines are kept.
    bool feed(const char* data, qsizetype size);

    QStringList finish() {
        finishLine();
        return std::move(lines_);
    }

    // The lines ended so far, handed over; the line being read stays.
    QStringList takeLines() { return std::exchange(lines_, QStringList()); }
    // The line being read counts as ended, though no line break came.
    void endLine() {
        if (!line_.isEmpty()) {
            finishLine();
        }
    }
    bool hasUnendedLine() const { return !line_.isEmpty(); }
    // The text starts anew (a file truncated or replaced): a byte order mark opens it
    // again, and a CR that ended the last piece pairs with nothing.
    void restart() {
        endLine();
        firstLine_ = true;
        afterCr_ = false;
    }

private:
    // How many characters the line being read may keep.
    qsizetype room() const { return std::min<qsizetype>(maxLength_, maxTotal_ - total_); }

    void append(const char* data, qsizetype size);

    void finishLine();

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

} // namespace tickertape
