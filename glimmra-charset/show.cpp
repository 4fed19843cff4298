#include "show.h"

#include "codepoints.h"
#include "placement.h"

namespace charsettool {

namespace {

constexpr int columnWidth = cellColumns + 2;

QString label(int code) {
    // Blanks and controls show nothing, so only the code stands above them.
    if (!isPrintableCode(code) || code == 0x20 || code == 0xA0 || code == 0xAD) {
        return QString::number(code);
    }
    const char32_t ch = codePointOf(code);
    return QString::number(code) + u' ' + QString::fromUcs4(&ch, 1);
}

} // namespace

QString showGlyphs(const glimmra::Charset& set, const QByteArray& codes, int perRow) {
    QString out;
    for (qsizetype start = 0; start < codes.size(); start += perRow) {
        const qsizetype end = std::min(codes.size(), start + perRow);
        QString line;
        for (qsizetype i = start; i < end; ++i) {
            const int code = static_cast<unsigned char>(codes[i]);
            line += label(code).leftJustified(i + 1 < end ? columnWidth : 0);
        }
        out += line + u'\n';
        for (int row = 0; row < cellRows; ++row) {
            for (qsizetype i = start; i < end; ++i) {
                const glimmra::Glyph& g = set.glyph(static_cast<unsigned char>(codes[i]));
                for (int column = 0; column < cellColumns; ++column) {
                    out += ((g[static_cast<std::size_t>(column)] >> row) & 1) ? u'█' : u'·';
                }
                if (i + 1 < end) {
                    out += QString(columnWidth - cellColumns, u' ');
                }
            }
            out += u'\n';
        }
        if (end < codes.size()) {
            out += u'\n';
        }
    }
    return out;
}

} // namespace charsettool
