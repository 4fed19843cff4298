#include "export_bdf.h"

#include "codepoints.h"
#include "placement.h"

namespace charsettool {

namespace {

// Family names go into the font's XLFD name, where a hyphen would split a field.
QByteArray familyField(const QString& family) {
    QByteArray out;
    for (const QChar c : family) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u' ';
        out += plain ? static_cast<char>(c.unicode()) : '_';
    }
    return out.isEmpty() ? QByteArray("Glimmra") : out;
}

} // namespace

QByteArray exportBdf(const glimmra::Charset& set, const QString& family) {
    // Row 6 sits on the baseline: seven rows above it, one below.
    constexpr int ascent = defaultBaselineRow + 1;
    constexpr int descent = cellRows - ascent;
    const QByteArray name = familyField(family);

    QByteArray out;
    out += "STARTFONT 2.1\n";
    out += "FONT -Glimmra-" + name + "-Medium-R-Normal--8-80-75-75-C-60-ISO10646-1\n";
    out += "SIZE 8 75 75\n";
    out += "FONTBOUNDINGBOX 6 8 0 -" + QByteArray::number(descent) + "\n";
    out += "STARTPROPERTIES 16\n";
    out += "FOUNDRY \"Glimmra\"\n";
    out += "FAMILY_NAME \"" + name + "\"\n";
    out += "WEIGHT_NAME \"Medium\"\n";
    out += "SLANT \"R\"\n";
    out += "SETWIDTH_NAME \"Normal\"\n";
    out += "ADD_STYLE_NAME \"\"\n";
    out += "PIXEL_SIZE 8\n";
    out += "POINT_SIZE 80\n";
    out += "RESOLUTION_X 75\n";
    out += "RESOLUTION_Y 75\n";
    out += "SPACING \"C\"\n";
    out += "AVERAGE_WIDTH 60\n";
    out += "CHARSET_REGISTRY \"ISO10646\"\n";
    out += "CHARSET_ENCODING \"1\"\n";
    out += "FONT_ASCENT " + QByteArray::number(ascent) + "\n";
    out += "FONT_DESCENT " + QByteArray::number(descent) + "\n";
    // No DEFAULT_CHAR: every code here is a glyph of its own, none a stand-in.
    out += "ENDPROPERTIES\n";
    out += "CHARS 256\n";
    for (int code = 0; code < glimmra::glyphCount; ++code) {
        const auto cp = static_cast<unsigned>(codePointOf(code));
        out += "STARTCHAR uni" + QByteArray::number(cp, 16).toUpper().rightJustified(4, '0') + "\n";
        out += "ENCODING " + QByteArray::number(cp) + "\n";
        // 6 pixels at 75 dpi and 8 points are 720 thousandths of the point size.
        out += "SWIDTH 720 0\nDWIDTH 6 0\n";
        out += "BBX 6 8 0 -" + QByteArray::number(descent) + "\n";
        out += "BITMAP\n";
        const glimmra::Glyph& g = set.glyph(code);
        for (int row = 0; row < cellRows; ++row) {
            unsigned bits = 0;
            for (int column = 0; column < cellColumns; ++column) {
                if ((g[static_cast<std::size_t>(column)] >> row) & 1) {
                    bits |= 0x80u >> column;
                }
            }
            out += QByteArray::number(bits, 16).toUpper().rightJustified(2, '0') + "\n";
        }
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";
    return out;
}

} // namespace charsettool
