#pragma once

#include "ticker_engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace tickertape {

struct TextFileResult {
    // The non-empty lines in file order, each cut to the maximum length.
    QStringList lines;
    bool ok = true;
    // Why reading failed: a device's own error text, for a file named by its path a
    // German sentence.
    QString error;
    // The progress callback stopped the read; the lines are those read until then.
    bool stopped = false;
    // Some line was longer than the maximum length and lost its rest.
    bool lineCut = false;
    // The lines reached the maximum in total: the last one kept may be cut, and the
    // rest of the file was not read.
    bool totalReached = false;
};

// Told after each piece how many bytes have been read and how large the source is
// (0 when that is not known); returning false stops the read. Called on the reading
// thread.
using ReadProgress = std::function<bool(qint64 bytesRead, qint64 size)>;

// Reads the non-empty lines of a text file from an open device, in one pass. CR LF,
// CR alone and LF alone end a line; a last line without an end counts. Each line is
// UTF-8 where its bytes are valid UTF-8 and Windows-1252 otherwise; a UTF-8 byte order
// mark is dropped. Reading stops after `maxLines` kept lines or once the kept lines
// hold `maxTotal` characters; a line is cut at `maxLength` characters (or where the
// total is reached) with the rest of it skipped, not kept, so neither a huge file nor
// an endless line costs more memory than the lines that are kept.
// Nothing here touches shared state, so it may run on any thread.
TextFileResult readTextLines(QIODevice& device, int maxLines = maxTextLines,
                             int maxLength = maxTextLength, qsizetype maxTotal = maxTotalTextLength,
                             const ReadProgress& progress = {});
TextFileResult readTextLines(const QByteArray& bytes, int maxLines = maxTextLines,
                             int maxLength = maxTextLength,
                             qsizetype maxTotal = maxTotalTextLength);

// Opens `path` as a regular file, following symbolic links, and reads it as above.
// Anything else (a FIFO, a device, a socket, a folder) is refused without being opened
// in a way that can block, with the German reason in `error`.
TextFileResult readTextFile(const QString& path, const ReadProgress& progress = {});

} // namespace tickertape
