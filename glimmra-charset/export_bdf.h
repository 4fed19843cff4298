#pragma once

#include <Glimmra/charset.h>

#include <QByteArray>
#include <QString>

namespace charsettool {

// A BDF font of the set: 6 × 8 pixels a glyph, row 6 on the baseline, each code under
// the code point codePointOf() gives it. `family` becomes the font's family name.
QByteArray exportBdf(const glimmra::Charset& set, const QString& family);

} // namespace charsettool
