#include "codepoints.h"

#include "platform/codepage.h"

namespace charsettool {

char32_t codePointOf(int code) {
    const auto byte = static_cast<unsigned char>(code & 0xFF);
    if (!isPrintableCode(byte)) {
        return byte;
    }
    return platform::cp1252ToUnicode(byte);
}

bool isPrintableCode(int code) {
    const auto byte = static_cast<unsigned char>(code & 0xFF);
    // The five codes Windows-1252 leaves undefined stand for the C1 controls of their
    // own number, which print nothing.
    const char32_t ch = platform::cp1252ToUnicode(byte);
    return byte >= 32 && byte != 127 && !(ch >= 0x80 && ch < 0xA0);
}

QString describeCode(int code) {
    if (!isPrintableCode(code)) {
        return QString::number(code);
    }
    const char32_t ch = codePointOf(code);
    return QStringLiteral("%1 „%2“").arg(code).arg(QString::fromUcs4(&ch, 1));
}

} // namespace charsettool
