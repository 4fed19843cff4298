#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QFile;

namespace platform {

// The one table of failure reasons that every reader and writer uses: a German sentence
// for a system error number; a number the table lacks is named by its number, so that no
// reason reaches the user in the system's own language.
QString errorText(int errorNumber);
// The same for Qt's kind of file error, where no error number is known.
QString errorText(QFileDevice::FileError error);
// The error number's sentence where there is one (not 0), else the kind's.
QString errorText(int errorNumber, QFileDevice::FileError error);

// The sentences around a reason, worded the same in every program and the tool.
QString notFoundMessage(const QString& path);
QString cannotReadMessage(const QString& path, const QString& reason);
QString cannotWriteMessage(const QString& path, const QString& reason);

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
// or a symbolic link to one, and may be written, and no link on the way is one that
// another user planted in a shared folder. Empty when it may, else the German reason.
QString saveTargetProblem(const QString& path);

// The first symbolic link on the way to `path` that the kernel's rule for shared folders
// would not follow: a link in a sticky folder that everyone may write, owned neither by
// this process's user nor by the folder's owner. Empty when there is none.
QString plantedLink(const QString& path);

} // namespace platform
