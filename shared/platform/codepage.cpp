#include "codepage.h"

#include <QList>
#include <array>

namespace platform {

namespace {

constexpr char32_t undefinedChar = 0xFFFD;

constexpr std::array<char32_t, 32> block80 = {
    0x20AC,        undefinedChar, 0x201A, 0x0192, 0x201E, 0x2026,        0x2020, 0x2021,
    0x02C6,        0x2030,        0x0160, 0x2039, 0x0152, undefinedChar, 0x017D, undefinedChar,
    undefinedChar, 0x2018,        0x2019, 0x201C, 0x201D, 0x2022,        0x2013, 0x2014,
    0x02DC,        0x2122,        0x0161, 0x203A, 0x0153, undefinedChar, 0x017E, 0x0178,
};

} // namespace

char32_t cp1252ToUnicode(unsigned char code) {
    if (code >= 0x80 && code < 0xA0) {
        return block80[code - 0x80];
    }
    return code;
}

std::optional<unsigned char> unicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return static_cast<unsigned char>(ch);
    }
    if (ch == undefinedChar) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < block80.size(); ++i) {
        if (block80[i] == ch) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t ch : text.toUcs4()) {
        out.append(static_cast<char>(unicodeToCp1252(ch).value_or('?')));
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const char32_t ch = cp1252ToUnicode(static_cast<unsigned char>(byte));
        out.append(QChar(static_cast<char16_t>(ch)));
    }
    return out;
}

bool isValidUtf8(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= size) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

QString decodeTextBytes(const QByteArray& bytes) {
    if (isValidUtf8(bytes.constData(), bytes.size())) {
        return QString::fromUtf8(bytes);
    }
    return fromCp1252(bytes);
}

} // namespace platform
