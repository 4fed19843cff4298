#pragma once

#include "glimmra/charset.h"

#include <QByteArray>
#include <QString>

namespace charsettool {

// Reads a character-set file without blocking on a FIFO or device. Empty on success,
// else the German message, for a bad file the same as the editor gives, with its line.
QString readCharsetFile(const QString& path, glimmra::Charset& out);

// Replaces `path` with `bytes` atomically: on any failure the old file stays as it was.
// Empty on success, else the German message. Devices, FIFOs and folders are refused.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace charsettool
