#pragma once

#include "text_file.h"

#include <optional>

class QWidget;

namespace tickertape {

// How long a read runs before the progress dialog shows.
inline constexpr int progressDelayMs = 500;

// Reads a text file (readTextFile) on a worker thread while this thread's event loop
// runs on, so that the windows keep painting and a file that never ends cannot hang
// the program. Input waits until the read is done or the progress dialog shows: a
// read that takes longer than progressDelayMs shows one over `window`, captioned
// `caption`, whose "Abbrechen" gives up the read. Nothing when it was given up.
std::optional<TextFileResult> readTextFileWithProgress(const QString& path, QWidget* window,
                                                       const QString& caption);

} // namespace tickertape
