#pragma once

#include <Glimmra/charset.h>

#include <QByteArray>
#include <QString>

namespace charsettool {

// Reads a character-set file without blocking on a FIFO or device. Empty on success,
// else the German message, for a bad file the same as the editor gives, with its line.
QString readCharsetFile(const QString& path, glimmra::Charset& out);

// Replaces `path` with `bytes` as the programs save: atomically where the folder allows a
// temporary file, else in place. Empty on success, else the German message. Devices,
// FIFOs, folders and links planted by another user in a shared folder are refused.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace charsettool
