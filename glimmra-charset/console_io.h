#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

class QIODevice;

namespace charsettool {

// "-" for a file on the command line: standard input, or with -o standard output.
inline bool isStandardStream(const QString& path) {
    return path == QStringLiteral("-");
}

// How messages name a file of the command line, the standard streams by their names.
QString inputName(const QString& path);
QString outputName(const QString& path);

// Reads a stream to its end, at most `limit` bytes and one more, so that the caller can
// tell a larger input. Empty when it worked, else the German reason.
QString readStream(QIODevice& in, qint64 limit, QByteArray& out);

// Writes all of `bytes` to a stream. Empty when it worked, else the German message.
QString writeStream(QIODevice& out, const QByteArray& bytes);

// The file behind a path (after its links) or behind a standard stream, where that is a
// regular file: two names for one file have the same identity. `stream` is the standard
// stream that "-" stands for.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(const QString& path, const QIODevice* stream);

} // namespace charsettool
