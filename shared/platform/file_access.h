#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace platform {

// The reason for a system error number, in German; the system's own text only for
// numbers without a German one.
QString errorText(int errorNumber);
// The same for the system's own text of an error number, as Qt reports file errors;
// any other text comes back as it is.
QString errorText(const QString& systemText);

// Why a path that exists is no regular file ("Das ist eine benannte Pipe (FIFO)."),
// after following symbolic links; empty for a regular file or a path that is not there.
QString notRegularFileReason(const QString& path);

struct OpenResult {
    bool ok = false;
    bool notFound = false;
    // A German sentence saying why the file could not be opened.
    QString reason;
};

// Opens a regular file for reading, following symbolic links. Anything else (a FIFO, a
// device, a socket, a folder) is refused without being opened in a way that can block.
OpenResult openRegularFile(QFile& file, const QString& path);

// Reads at most `limit` bytes from a file opened by openRegularFile and not read from
// yet. Empty when it worked, else the German reason.
QString readAtMost(QFile& file, qint64 limit, QByteArray& out);

// Whether a file may be replaced at `path`: it is not there yet, or it is a regular file
// or a symbolic link to one, and may be written. Empty when it may, else the German reason.
QString saveTargetProblem(const QString& path);

} // namespace platform
