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
/// folder forbids that file but the file itself may be written, it is written in place.
/// A replaced file keeps its mode, and its owner and group where the process may set
/// them (root always). Refused: what saveTargetProblem refuses. Empty when it worked,
/// else the German reason; on a failure of the atomic way the old file stays as it was.
GLIMMRA_EXPORT QString saveFile(QSaveFile& file, const QByteArray& bytes);

/// The same for a path.
GLIMMRA_EXPORT QString saveFile(const QString& path, const QByteArray& bytes);

} // namespace glimmra
