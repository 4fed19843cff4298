#include "export_c.h"

#include "codepoints.h"

#include <QFileInfo>

namespace charsettool {

namespace {

bool lit(const glimmra::Glyph& g, int column, int row) {
    return (g[static_cast<std::size_t>(column)] >> row) & 1;
}

QByteArray hexByte(unsigned value) {
    return "0x" + QByteArray::number(value, 16).rightJustified(2, '0').toUpper();
}

// What stands after the code in a glyph's comment; nothing for codes without a character.
QString characterComment(int code) {
    if (!isPrintableCode(code)) {
        return {};
    }
    switch (code) {
    case 0x20:
        return QStringLiteral("Leerzeichen");
    case 0xA0:
        return QStringLiteral("geschütztes Leerzeichen");
    case 0xAD:
        return QStringLiteral("bedingter Trennstrich");
    default: {
        const char32_t ch = codePointOf(code);
        return QString::fromUcs4(&ch, 1);
    }
    }
}

// A text that cannot end the comment it is put in.
QByteArray commentSafe(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace("*/", "* /");
    return bytes;
}

} // namespace

bool isCIdentifier(const QString& name) {
    if (name.isEmpty() || name[0].isDigit()) {
        return false;
    }
    for (const QChar c : name) {
        if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
              (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

QString identifierFrom(const QString& fileName) {
    QString base = QFileInfo(fileName).completeBaseName();
    for (QChar& c : base) {
        if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
              (c >= u'0' && c <= u'9'))) {
            c = u'_';
        }
    }
    // A leading underscore would give a name that C reserves for itself.
    if (base.isEmpty() || base[0].isDigit() || base[0] == u'_') {
        base.prepend(QStringLiteral("charset_"));
    }
    return base;
}

QByteArray exportC(const glimmra::Charset& set, const CExportOptions& options) {
    const bool rows = options.order == CExportOptions::Order::Rows;
    const int bytesPerGlyph = rows ? 8 : 6;
    const int bitsPerByte = rows ? 6 : 8;
    const QByteArray name = options.name.toLatin1();
    const QByteArray guard = name.toUpper() + "_H";

    QByteArray out;
    out += "/* Zeichensatz für LED-Anzeigen, erzeugt von glimmra-charset";
    if (!options.sourceName.isEmpty()) {
        out += " aus „" + commentSafe(options.sourceName) + "“";
    }
    out += ".\n";
    if (rows) {
        out += " * 256 Zeichen zu je 8 Bytes: ein Byte je Reihe, die oberste zuerst;\n";
        out += options.msbFirst ? " * Bit 7 ist die linke Spalte, Bit 2 die sechste.\n"
                                : " * Bit 0 ist die linke Spalte, Bit 5 die sechste.\n";
    } else {
        out += " * 256 Zeichen zu je 6 Bytes: ein Byte je Spalte, die linke zuerst;\n";
        out += options.msbFirst ? " * Bit 7 ist die oberste Reihe, Bit 0 die unterste.\n"
                                : " * Bit 0 ist die oberste Reihe, Bit 7 die unterste.\n";
    }
    out += " * Ein gesetztes Bit ist eine leuchtende LED. */\n";
    out += "#ifndef " + guard + "\n#define " + guard + "\n\n#include <stdint.h>\n\n";
    out +=
        "#define " + name.toUpper() + "_GLYPH_BYTES " + QByteArray::number(bytesPerGlyph) + "\n\n";
    out +=
        "static const uint8_t " + name + "[256][" + QByteArray::number(bytesPerGlyph) + "] = {\n";
    for (int code = 0; code < glimmra::glyphCount; ++code) {
        const glimmra::Glyph& g = set.glyph(code);
        out += "    {";
        for (int i = 0; i < bytesPerGlyph; ++i) {
            unsigned value = 0;
            for (int bit = 0; bit < bitsPerByte; ++bit) {
                // Byte i is a row (rows) or a column (columns); bit counts along it.
                const bool on = rows ? lit(g, bit, i) : lit(g, i, bit);
                if (on) {
                    value |= 1u << (options.msbFirst ? 7 - bit : bit);
                }
            }
            out += (i > 0 ? ", " : "") + hexByte(value);
        }
        out += "}, /* " + QByteArray::number(code);
        if (const QString c = characterComment(code); !c.isEmpty()) {
            out += ' ' + commentSafe(c);
        }
        out += " */\n";
    }
    out += "};\n\n#endif\n";
    return out;
}

} // namespace charsettool
