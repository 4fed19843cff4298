#pragma once

#include <Glimmra/charset.h>

#include <QByteArray>
#include <QString>

namespace charsettool {

// The glyphs of `codes` as terminal text, `perRow` to a row: above each glyph its code and
// character, then its eight rows with "█" for a lit LED and "·" for an unlit one.
QString showGlyphs(const glimmra::Charset& set, const QByteArray& codes, int perRow = 16);

} // namespace charsettool
