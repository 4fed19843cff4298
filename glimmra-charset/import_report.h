#pragma once

#include "font_import.h"

#include <QString>

class QTextStream;

namespace charsettool {

// Each glyph that did not come from the font as it stands, a line each on `err`: refused,
// cut or squeezed, unreadable, and with `verbose` missing.
void reportGlyphs(const ImportResult& result, bool verbose, QTextStream& err);

// How many glyphs the set took from the font, and how many kept the built-in one and why.
void reportCounts(const ImportResult& result, const QString& output, QTextStream& out);

} // namespace charsettool
