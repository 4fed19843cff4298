#include <Glimmra/codepage.h>

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>

namespace glimmra {

namespace {

// The five undefined codes stand for themselves.
constexpr std::array<char32_t, 32> block80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Below U+0300 no character combines with another and every one is NFC.
constexpr char16_t firstCombining = 0x0300;

bool isVariationSelector(char32_t ch) {
    return (ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF);
}

// One grapheme: its code when it is one character of the code page, perhaps with a
// variation selector asking for text or emoji style; '?' otherwise.
char codeOfGrapheme(QStringView grapheme) {
    const QList<uint> points = grapheme.toUcs4();
    if (points.isEmpty()) {
        return '?';
    }
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (!isVariationSelector(points[i])) {
            return '?';
        }
    }
    return static_cast<char>(unicodeToCp1252(points.front()).value_or('?'));
}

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
    const bool plain = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() < firstCombining; });
    if (plain) {
        for (const QChar c : text) {
            out.append(static_cast<char>(unicodeToCp1252(c.unicode()).value_or('?')));
        }
        return out;
    }
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, nfc);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > start;
         start = end, end = graphemes.toNextBoundary()) {
        const QStringView grapheme = QStringView(nfc).sliced(start, end - start);
        if (grapheme == u"\r\n") {
            // A line break is two codes in the code page, as in its files.
            out.append("\r\n");
        } else {
            out.append(codeOfGrapheme(grapheme));
        }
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

} // namespace glimmra
