#pragma once

#include <Glimmra/glimmra_export.h>

/// @file file_save.h
/// Saving a file in one piece.

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace glimmra {

/// Saves `bytes` as the file that `file` names, the one way every program and the tool
/// save. The file is replaced atomically through a temporary file beside it; where the
/// folder forbids that file but the file itself may be read and written, it is written
/// in place, after its room has been reserved. A replaced file keeps its mode, and its
/// owner and group where the process may set them (root always). Refused: what
/// saveTargetProblem refuses. Empty when it worked, else the German reason; on a failure
/// the old file stays as it was (written in place: its bytes and length are put back).
/// A program that ignores SIGXFSZ gets a file-size limit as a reason, not as its end.
GLIMMRA_EXPORT QString saveFile(QSaveFile& file, const QByteArray& bytes);

/// The same for a path.
GLIMMRA_EXPORT QString saveFile(const QString& path, const QByteArray& bytes);

} // namespace glimmra
