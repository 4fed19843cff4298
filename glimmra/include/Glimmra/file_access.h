#pragma once

#include <Glimmra/glimmra_export.h>

/// @file file_access.h
/// Safe reading of files, and the German sentences for every failure.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QFile;

namespace glimmra {

/// The one table of failure reasons that every reader and writer uses: a German sentence
/// for a system error number; a number the table lacks is named by its number, so that no
/// reason reaches the user in the system's own language.
GLIMMRA_EXPORT QString errorText(int errorNumber);
/// The same for Qt's kind of file error, where no error number is known.
GLIMMRA_EXPORT QString errorText(QFileDevice::FileError error);
/// The error number's sentence where there is one (not 0), else the kind's.
GLIMMRA_EXPORT QString errorText(int errorNumber, QFileDevice::FileError error);

/// The sentences around a reason, worded the same in every program and the tool:
/// "Die Datei „path“ wurde nicht gefunden."
GLIMMRA_EXPORT QString notFoundMessage(const QString& path);
/// "Die Datei „path“ kann nicht gelesen werden: reason"
GLIMMRA_EXPORT QString cannotReadMessage(const QString& path, const QString& reason);
/// "Die Datei „path“ kann nicht geschrieben werden: reason"
GLIMMRA_EXPORT QString cannotWriteMessage(const QString& path, const QString& reason);

/// Why a path that exists is no regular file ("Das ist eine benannte Pipe (FIFO)."),
/// after following symbolic links; empty for a regular file or a path that is not there.
GLIMMRA_EXPORT QString notRegularFileReason(const QString& path);

/// What openRegularFile() found.
struct OpenResult {
    /// The file is open for reading.
    bool ok = false;
    /// Nothing is there at the path.
    bool notFound = false;
    /// A German sentence saying why the file could not be opened.
    QString reason;
};

/// Opens a regular file for reading, following symbolic links. Anything else (a FIFO, a
/// device, a socket, a folder) is refused without being opened in a way that can block.
GLIMMRA_EXPORT OpenResult openRegularFile(QFile& file, const QString& path);

/// Reads at most `limit` bytes from a file opened by openRegularFile and not read from
/// yet. Empty when it worked, else the German reason.
GLIMMRA_EXPORT QString readAtMost(QFile& file, qint64 limit, QByteArray& out);

/// Whether a file may be replaced at `path`: it is not there yet, or it is a regular file
/// or a symbolic link to one, and may be written, and no link on the way is one that
/// another user planted in a shared folder. Empty when it may, else the German reason.
GLIMMRA_EXPORT QString saveTargetProblem(const QString& path);

/// The first symbolic link on the way to `path` that the kernel's rule for shared folders
/// would not follow: a link in a sticky folder that everyone may write, owned neither by
/// this process's user nor by the folder's owner. Empty when there is none.
GLIMMRA_EXPORT QString plantedLink(const QString& path);

} // namespace glimmra
