#include <Glimmra/charset.h>

#include <Glimmra/codepage.h>
#include <Glimmra/file_access.h>
#include <Glimmra/file_save.h>

#include <QFile>
#include <QList>
#include <algorithm>

namespace glimmra {

namespace {

constexpr int rowsPerGlyph = 8;
constexpr char header[] = "QXCharSet 1";

QByteArray trimmedRight(const QByteArray& line) {
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) {
        --end;
    }
    return line.left(end);
}

bool isSkipped(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    return t.isEmpty() || t.startsWith('#');
}

CharsetResult lineError(int line, const QString& what) {
    return {CharsetStatus::Invalid, QStringLiteral("Zeile %1: %2").arg(line).arg(what)};
}

// A file saved as UTF-16 or UTF-32 is refused for its encoding, not for a missing
// header; empty for a text that may be UTF-8.
QString wrongEncoding(const QByteArray& text) {
    const auto wrong = [](int line, const char* what) {
        return QStringLiteral("Zeile %1: falsche Zeichenkodierung (%2); ein Zeichensatz muss "
                              "UTF-8-Text sein.")
            .arg(line)
            .arg(QString::fromUtf8(what));
    };
    if (text.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) ||
        text.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        return wrong(1, "UTF-32");
    }
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        return wrong(1, "UTF-16");
    }
    // No UTF-8 text holds a zero byte; UTF-16 without a byte order mark holds many.
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) {
        return wrong(static_cast<int>(text.left(zero).count('\n') + 1), "Nullbytes wie in UTF-16");
    }
    return {};
}

// The code of a code line: the code in decimal, then at most a comment.
CharsetResult readCode(const QByteArray& raw, int lineNo, int& code) {
    QByteArray codeText = raw;
    const qsizetype hash = codeText.indexOf('#');
    if (hash >= 0) {
        codeText.truncate(hash);
    }
    codeText = codeText.trimmed();
    bool ok = false;
    code = codeText.toInt(&ok, 10);
    const bool digitsOnly =
        !codeText.isEmpty() &&
        std::all_of(codeText.begin(), codeText.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!ok || !digitsOnly || code < 0 || code >= glyphCount) {
        return lineError(lineNo,
                         QStringLiteral("ungültiger Zeichencode „%1“ (erlaubt sind 0 bis 255).")
                             .arg(QString::fromUtf8(raw.trimmed().left(40))));
    }
    return {};
}

// The eight rows after a code line, from line index i on, which it moves past them. Inside
// a block a '#' is a lit LED, not a comment.
CharsetResult readRows(const QList<QByteArray>& lines, qsizetype& i, int code, Glyph& glyph) {
    const qsizetype count = lines.size();
    glyph = Glyph{};
    for (int row = 0; row < rowsPerGlyph; ++row) {
        const int rowLineNo = static_cast<int>(i + 1);
        if (i >= count) {
            // Named at the last line, where the file ends.
            return lineError(static_cast<int>(count),
                             QStringLiteral("die Datei endet, Reihe %1 von Zeichen %2 fehlt.")
                                 .arg(row + 1)
                                 .arg(code));
        }
        const QByteArray rowText = trimmedRight(lines[i]);
        ++i;
        for (qsizetype c = 0; c < rowText.size(); ++c) {
            if (rowText[c] != '#' && rowText[c] != '.') {
                return lineError(rowLineNo, QStringLiteral("unerlaubtes Zeichen in Reihe %1 von "
                                                           "Zeichen %2 (erlaubt sind # und .).")
                                                .arg(row + 1)
                                                .arg(code));
            }
        }
        if (rowText.size() != 6) {
            return lineError(rowLineNo,
                             QStringLiteral("Reihe %1 von Zeichen %2 hat %3 statt 6 Zeichen.")
                                 .arg(row + 1)
                                 .arg(code)
                                 .arg(rowText.size()));
        }
        for (int column = 0; column < 6; ++column) {
            if (rowText[column] == '#') {
                glyph[static_cast<std::size_t>(column)] |= static_cast<std::uint8_t>(1u << row);
            }
        }
    }
    return {};
}

CharsetResult parseInto(const QByteArray& text, const Charset& base, Charset& out) {
    // Lower case: the caller puts the file's name in front.
    if (text.size() > maxCharsetFileSize) {
        return {CharsetStatus::Invalid, QStringLiteral("die Datei ist größer als 1 MiB.")};
    }
    if (const QString wrong = wrongEncoding(text); !wrong.isEmpty()) {
        return {CharsetStatus::Invalid, wrong};
    }
    // Editors that write a byte order mark in front of UTF-8 text are common.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    QList<QByteArray> lines = body.split('\n');
    // A line end ends the last line; it does not begin another.
    if (lines.size() > 1 && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    Charset result = base;
    std::array<bool, glyphCount> seen{};
    bool haveHeader = false;
    qsizetype i = 0;
    while (i < lines.size()) {
        const int lineNo = static_cast<int>(i + 1);
        const QByteArray& raw = lines[i];
        ++i;
        if (isSkipped(raw)) {
            continue;
        }
        if (!haveHeader) {
            if (raw.trimmed() != header) {
                return lineError(lineNo, QStringLiteral("Kopfzeile „QXCharSet 1“ erwartet."));
            }
            haveHeader = true;
            continue;
        }
        int code = 0;
        if (CharsetResult bad = readCode(raw, lineNo, code); !bad) {
            return bad;
        }
        if (seen[static_cast<std::size_t>(code)]) {
            return lineError(lineNo, QStringLiteral("Zeichencode %1 kommt doppelt vor.").arg(code));
        }
        seen[static_cast<std::size_t>(code)] = true;
        Glyph glyph{};
        if (CharsetResult bad = readRows(lines, i, code, glyph); !bad) {
            return bad;
        }
        result.setGlyph(code, glyph);
    }
    if (!haveHeader) {
        return {CharsetStatus::Invalid, QStringLiteral("Zeile 1: Kopfzeile „QXCharSet 1“ fehlt.")};
    }
    out = result;
    return {};
}

Charset makeBuiltin() {
    QFile file(QStringLiteral(":/glimmra/builtin_charset.txt"));
    Charset set;
    if (file.open(QIODevice::ReadOnly)) {
        // The compiled-in text is checked by the tests; a fault there leaves blanks.
        parseInto(file.readAll(), Charset{}, set);
    }
    return set;
}

QString commentFor(int code) {
    if (code < 32 || code == 127) {
        return {};
    }
    const char32_t ch = glimmra::cp1252ToUnicode(static_cast<unsigned char>(code));
    if (ch >= 0x80 && ch < 0xA0) {
        return {}; // the five undefined codes: controls, nothing to show
    }
    if (code == 32) {
        return QStringLiteral("Leerzeichen");
    }
    if (code == 0xA0) {
        return QStringLiteral("geschütztes Leerzeichen");
    }
    if (code == 0xAD) {
        return QStringLiteral("bedingter Trennstrich");
    }
    return QString(QChar(static_cast<char16_t>(ch)));
}

} // namespace

const Charset& Charset::builtin() {
    static const Charset set = makeBuiltin();
    return set;
}

CharsetResult Charset::parse(const QByteArray& text, Charset& out) {
    return parseInto(text, builtin(), out);
}

QByteArray Charset::serialize() const {
    QByteArray out;
    out.reserve(256 * 70);
    out += header;
    out += "\n# Zeichensatz: je Zeichen der Code und acht Reihen zu sechs LEDs, # an, . aus\n";
    for (int code = 0; code < glyphCount; ++code) {
        out += "\n" + QByteArray::number(code);
        const QString comment = commentFor(code);
        if (!comment.isEmpty()) {
            out += "  # " + comment.toUtf8();
        }
        out += '\n';
        const Glyph& g = glyph(code);
        for (int row = 0; row < rowsPerGlyph; ++row) {
            for (int column = 0; column < 6; ++column) {
                out += ((g[static_cast<std::size_t>(column)] >> row) & 1) ? '#' : '.';
            }
            out += '\n';
        }
    }
    return out;
}

CharsetResult Charset::load(const QString& fileName) {
    // Only a regular file is read, and nothing is opened in a way that can block: a FIFO
    // or a device in its place is refused with the reason.
    QFile file;
    const glimmra::OpenResult opened = glimmra::openRegularFile(file, fileName);
    if (!opened.ok) {
        if (opened.notFound) {
            return {CharsetStatus::NotFound, glimmra::notFoundMessage(fileName)};
        }
        return {CharsetStatus::IoError, glimmra::cannotReadMessage(fileName, opened.reason)};
    }
    // Read one byte past the limit, so a larger file is refused without reading it all.
    QByteArray text;
    const QString readProblem = glimmra::readAtMost(file, maxCharsetFileSize + 1, text);
    if (!readProblem.isEmpty()) {
        return {CharsetStatus::IoError, glimmra::cannotReadMessage(fileName, readProblem)};
    }
    CharsetResult result = parse(text, *this);
    if (!result) {
        result.error = QStringLiteral("„%1“, %2").arg(fileName, result.error);
    }
    return result;
}

CharsetResult Charset::save(const QString& fileName) const {
    // The save replaces the file at the end of a link; a FIFO or a device there is no
    // file to replace, and replacing it would destroy it.
    const QString problem = glimmra::saveFile(fileName, serialize());
    if (!problem.isEmpty()) {
        return {CharsetStatus::IoError, glimmra::cannotWriteMessage(fileName, problem)};
    }
    return {};
}

} // namespace glimmra
