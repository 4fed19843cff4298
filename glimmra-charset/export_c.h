#pragma once

#include <Glimmra/charset.h>

#include <QByteArray>
#include <QString>

namespace charsettool {

struct CExportOptions {
    // Rows: 8 bytes a glyph, one per row from the top, a bit per column. Columns: 6 bytes
    // a glyph, one per column from the left, a bit per row, as column-scanned drivers want.
    enum class Order { Rows, Columns };
    Order order = Order::Rows;
    // Whether the most significant bit is the first (leftmost or top) LED or the last.
    bool msbFirst = true;
    QString name = QStringLiteral("glimmra_charset");
    // Named in the header's first comment.
    QString sourceName;
};

bool isCIdentifier(const QString& name);
// A C identifier made from a file's base name ("5x7.txt" gives "charset_5x7").
QString identifierFrom(const QString& fileName);

// A C header with the 256 glyphs as a `uint8_t` array, one line per glyph.
QByteArray exportC(const glimmra::Charset& set, const CExportOptions& options);

} // namespace charsettool
