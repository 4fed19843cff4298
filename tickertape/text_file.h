#pragma once

#include "ticker_engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace tickertape {

struct TextFileResult {
    // The non-empty lines in file order, each cut to the maximum length.
    QStringList lines;
    bool ok = true;
    // The device's own error text when reading failed.
    QString error;
};

// Reads the non-empty lines of a text file from an open device, in one pass. CR LF,
// CR alone and LF alone end a line; a last line without an end counts. Each line is
// UTF-8 where its bytes are valid UTF-8 and Windows-1252 otherwise; a UTF-8 byte order
// mark is dropped. Reading stops after `maxLines` kept lines, and a line is cut at
// `maxLength` characters with the rest of it skipped, not kept, so neither a huge file
// nor an endless line costs more memory than the lines that are kept.
TextFileResult readTextLines(QIODevice& device, int maxLines = maxTextLines,
                             int maxLength = maxTextLength);
TextFileResult readTextLines(const QByteArray& bytes, int maxLines = maxTextLines,
                             int maxLength = maxTextLength);

} // namespace tickertape
