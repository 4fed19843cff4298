// The tool's rules without a process: code points, glyph placement, C names, the
// terminal picture, and reading and writing files.

#include "glimmra-charset/codepoints.h"
#include "glimmra-charset/export_c.h"
#include "glimmra-charset/files.h"
#include "glimmra-charset/placement.h"
#include "glimmra-charset/show.h"
#include "tool_fixture.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace charsettool;

namespace {

// A bitmap from text rows, '#' lit, at the given offsets from the origin.
MonoBitmap bitmap(const QStringList& rows, int left, int top) {
    MonoBitmap b;
    b.height = static_cast<int>(rows.size());
    b.width = rows.isEmpty() ? 0 : static_cast<int>(rows[0].size());
    b.left = left;
    b.top = top;
    for (const QString& row : rows) {
        for (const QChar c : row) {
            b.pixels.push_back(c == u'#');
        }
    }
    return b;
}

QStringList picture(const glimmra::Glyph& g) {
    QStringList rows;
    for (int row = 0; row < 8; ++row) {
        QString line;
        for (int column = 0; column < 6; ++column) {
            line += tooltest::lit(g, column, row) ? u'#' : u'.';
        }
        rows << line;
    }
    return rows;
}

} // namespace

class CharsetToolRules : public QObject {
    Q_OBJECT

private slots:
    void codePointsMatchWindows1252_data();
    void codePointsMatchWindows1252();
    void everyCodeHasItsOwnCodePoint();
    void placement_data();
    void placement();
    void squeezeKeepsAPartOnTop_data();
    void squeezeKeepsAPartOnTop();
    void overflowIsDescribed_data();
    void overflowIsDescribed();
    void cNames_data();
    void cNames();
    void showDrawsEveryGlyphSixteenToARow();
    void showLabelsCodesAndCharacters();
    void readingGivesTheEditorsMessage();
    void readingATooLargeFileGivesTheEditorsMessage();
    void readingRefusesAFifoWithoutBlocking();
    void writingReplacesAFile();
    void writingFailsAndLeavesTheTarget_data();
    void writingFailsAndLeavesTheTarget();
};

void CharsetToolRules::codePointsMatchWindows1252_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("printable");
    QTest::newRow("NUL") << 0 << 0u << false;
    QTest::newRow("last control") << 31 << 31u << false;
    QTest::newRow("space") << 32 << 32u << true;
    QTest::newRow("A") << 65 << 65u << true;
    QTest::newRow("DEL") << 127 << 127u << false;
    QTest::newRow("euro") << 0x80 << 0x20ACu << true;
    QTest::newRow("undefined 81") << 0x81 << 0x81u << false;
    QTest::newRow("low quote") << 0x84 << 0x201Eu << true;
    QTest::newRow("undefined 8D") << 0x8D << 0x8Du << false;
    QTest::newRow("undefined 8F") << 0x8F << 0x8Fu << false;
    QTest::newRow("undefined 90") << 0x90 << 0x90u << false;
    QTest::newRow("undefined 9D") << 0x9D << 0x9Du << false;
    QTest::newRow("Y diaeresis") << 0x9F << 0x178u << true;
    QTest::newRow("no-break space") << 0xA0 << 0xA0u << true;
    QTest::newRow("sharp s") << 0xDF << 0xDFu << true;
    QTest::newRow("y diaeresis") << 0xFF << 0xFFu << true;
}

void CharsetToolRules::codePointsMatchWindows1252() {
    QFETCH(int, code);
    QFETCH(uint, codePoint);
    QFETCH(bool, printable);
    QCOMPARE(static_cast<uint>(codePointOf(code)), codePoint);
    QCOMPARE(isPrintableCode(code), printable);
}

void CharsetToolRules::everyCodeHasItsOwnCodePoint() {
    // A font written from a set can only read back code for code if no two share one.
    QSet<uint> seen;
    for (int code = 0; code < 256; ++code) {
        QCOMPARE(static_cast<uint>(codePointOf(code)),
                 static_cast<uint>(tooltest::expectedCodePoint(code)));
        seen.insert(static_cast<uint>(codePointOf(code)));
    }
    QCOMPARE(seen.size(), 256);
}

void CharsetToolRules::placement_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("baseline");
    QTest::addColumn<QStringList>("cell");
    QTest::addColumn<QList<int>>("overflow"); // left, right, top, bottom

    const QStringList bar{"#####", "#...#", "#####"};
    QTest::newRow("on the baseline")
        << bar << 0 << 3 << 6 << QStringList{"......", "......", "......", "......",
                                             "#####.", "#...#.", "#####.", "......"}
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("another baseline row")
        << bar << 0 << 3 << 2 << QStringList{"#####.", "#...#.", "#####.", "......",
                                             "......", "......", "......", "......"}
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("below the baseline") << QStringList{"#", "#"} << 1 << 0 << 6
                                        << QStringList{"......", "......", "......", "......",
                                                       "......", "......", "......", ".#...."}
                                        << QList<int>{0, 0, 0, 1};
    QTest::newRow("bearing to the right")
        << QStringList{"##"} << 4 << 1 << 6 << QStringList{"......", "......", "......", "......",
                                                           "......", "......", "....##", "......"}
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("one column too far right")
        << QStringList{"###"} << 4 << 1 << 6 << QStringList{"......", "......", "......", "......",
                                                            "......", "......", "....##", "......"}
        << QList<int>{0, 1, 0, 0};
    QTest::newRow("left of the origin")
        << QStringList{"##"} << -1 << 7 << 6 << QStringList{"#.....", "......", "......", "......",
                                                            "......", "......", "......", "......"}
        << QList<int>{1, 0, 0, 0};
    QTest::newRow("two rows above the top") << QStringList{"#", ".", "#", "#"} << 0 << 9 << 6
                                            << QStringList{"#.....", "#.....", "......", "......",
                                                           "......", "......", "......", "......"}
                                            << QList<int>{0, 0, 2, 0};
    // A font's bitmap may carry blank margins; only lit pixels need room.
    QTest::newRow("blank margins do not count")
        << QStringList{"........", "..#.....", "........", "........", "........",
                       "........", "........", "........", "........", "........"}
        << -2 << 8 << 6 << QStringList{"#.....", "......", "......", "......",
                                       "......", "......", "......", "......"}
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("empty bitmap") << QStringList{} << 0 << 0 << 6
                                  << QStringList{"......", "......", "......", "......",
                                                 "......", "......", "......", "......"}
                                  << QList<int>{0, 0, 0, 0};
}

void CharsetToolRules::placement() {
    QFETCH(QStringList, rows);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, baseline);
    QFETCH(QStringList, cell);
    QFETCH(QList<int>, overflow);
    const Placement p = placeGlyph(bitmap(rows, left, top), baseline);
    QCOMPARE(picture(p.glyph), cell);
    QCOMPARE((QList<int>{p.overflow.left, p.overflow.right, p.overflow.top, p.overflow.bottom}),
             overflow);
    QCOMPARE(p.overflow.any(), overflow != QList<int>({0, 0, 0, 0}));
}

void CharsetToolRules::squeezeKeepsAPartOnTop_data() {
    QTest::addColumn<QStringList>("rows"); // all above the baseline but where told
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("squeezed");
    QTest::addColumn<QStringList>("cell"); // placed on baseline row 6, cut where still needed

    // The dots stay; of the equal rows, the highest run gives one.
    QTest::newRow("umlaut one row too tall")
        << QStringList{".#.#.", ".....", ".###.", "#...#", "#...#", "#####", "#...#", "#...#"} << 8
        << 1 << QStringList{".#.#..", "......", ".###..", "#...#.",
                            "#####.", "#...#.", "#...#.", "......"};
    QTest::newRow("two rows: the longest run first")
        << QStringList{".#.#.", ".....", ".###.", "#...#", "#...#",
                       "#####", "#...#", "#...#", "#...#"}
        << 9 << 2 << QStringList{".#.#..", "......", ".###..", "#...#.",
                                 "#####.", "#...#.", "#...#.", "......"};
    // With no equal rows, the blank row goes and the dots touch the letter.
    QTest::newRow("only the gap can go")
        << QStringList{"#.#", "...", ".#.", "#.#", ".#.", "#.#", ".#.", "#.#"} << 8 << 1
        << QStringList{"#.#...", ".#....", "#.#...", ".#....",
                       "#.#...", ".#....", "#.#...", "......"};
    // Rows below the baseline are never taken, even where they repeat.
    QTest::newRow("descender left alone")
        << QStringList{".#.#.", ".....", ".###.", "#...#", "#####",
                       "#....", ".###.", "....#", "....#", ".###."}
        << 8 << 1 << QStringList{".#.#..", ".###..", "#...#.", "#####.",
                                 "#.....", ".###..", "....#.", "....#."};
    // Nothing set apart on top: cut as it is.
    QTest::newRow("no part apart")
        << QStringList{"###", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "###"} << 9 << 0
        << QStringList{"#.#...", "#.#...", "#.#...", "#.#...",
                       "#.#...", "#.#...", "###...", "......"};
    QTest::newRow("fits already") << QStringList{"#", ".", "#"} << 3 << 0
                                  << QStringList{"......", "......", "......", "......",
                                                 "#.....", "......", "#.....", "......"};
    // A blank row under everything sets nothing apart.
    QTest::newRow("blank rows below the glyph")
        << QStringList{"#.#", "#.#", "...", "..."} << 9 << 0
        << QStringList{"......", "......", "......", "......",
                       "......", "......", "......", "......"};
}

void CharsetToolRules::squeezeKeepsAPartOnTop() {
    QFETCH(QStringList, rows);
    QFETCH(int, top);
    QFETCH(int, squeezed);
    QFETCH(QStringList, cell);
    MonoBitmap b = bitmap(rows, 0, top);
    QCOMPARE(squeezeToFit(b, 6), squeezed);
    QCOMPARE(b.height, static_cast<int>(rows.size()) - squeezed);
    QCOMPARE(picture(placeGlyph(b, 6).glyph), cell);
}

void CharsetToolRules::overflowIsDescribed_data() {
    QTest::addColumn<QList<int>>("overflow"); // left, right, top, bottom
    QTest::addColumn<QString>("text");
    QTest::newRow("one row up") << QList<int>{0, 0, 1, 0} << QStringLiteral("1 Reihe oben");
    QTest::newRow("rows down, a column right")
        << QList<int>{0, 1, 0, 3} << QStringLiteral("3 Reihen unten und 1 Spalte rechts");
    QTest::newRow("every edge") << QList<int>{2, 1, 4, 1}
                                << QStringLiteral("4 Reihen oben, 1 Reihe unten, 2 Spalten links "
                                                  "und 1 Spalte rechts");
}

void CharsetToolRules::overflowIsDescribed() {
    QFETCH(QList<int>, overflow);
    QFETCH(QString, text);
    QCOMPARE(describeOverflow({overflow[0], overflow[1], overflow[2], overflow[3]}), text);
}

void CharsetToolRules::cNames_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("plain") << "QXCharSet.txt"
                           << "QXCharSet";
    QTest::newRow("in a folder") << "/tmp/sets/font_a.txt"
                                 << "font_a";
    QTest::newRow("leading digit") << "5x7.txt"
                                   << "charset_5x7";
    QTest::newRow("hyphens and dots") << "my-font.v2.txt"
                                      << "my_font_v2";
    QTest::newRow("umlaut") << "Größe.txt"
                            << "Gr__e";
    QTest::newRow("leading underscore") << "_x.txt"
                                        << "charset__x";
}

void CharsetToolRules::cNames() {
    QFETCH(QString, fileName);
    QFETCH(QString, identifier);
    QCOMPARE(identifierFrom(fileName), identifier);
    QVERIFY(isCIdentifier(identifier));
    QVERIFY(!isCIdentifier(QStringLiteral("9lives")));
    QVERIFY(!isCIdentifier(QStringLiteral("my-font")));
    QVERIFY(!isCIdentifier(QString()));
    QVERIFY(!isCIdentifier(QStringLiteral("schön")));
}

void CharsetToolRules::showDrawsEveryGlyphSixteenToARow() {
    const glimmra::Charset set = tooltest::randomSet();
    QByteArray all;
    for (int code = 0; code < 256; ++code) {
        all += static_cast<char>(code);
    }
    const QStringList lines = showGlyphs(set, all).split(u'\n');
    // 16 blocks of a label line and 8 rows, a blank line between blocks, a final newline.
    QCOMPARE(lines.size(), 16 * 9 + 15 + 1);
    for (int block = 0; block < 16; ++block) {
        const int first = block * 10;
        for (int i = 0; i < 16; ++i) {
            const int code = block * 16 + i;
            QVERIFY2(lines[first].mid(i * 8).startsWith(QString::number(code)),
                     qPrintable(lines[first]));
            for (int row = 0; row < 8; ++row) {
                const QString cell = lines[first + 1 + row].mid(i * 8, 6);
                for (int column = 0; column < 6; ++column) {
                    const QChar expected =
                        tooltest::lit(set.glyph(code), column, row) ? u'█' : u'·';
                    QCOMPARE(cell[column], expected);
                }
            }
        }
        if (block < 15) {
            QVERIFY(lines[first + 9].isEmpty());
        }
    }
}

void CharsetToolRules::showLabelsCodesAndCharacters() {
    const glimmra::Charset& set = glimmra::Charset::builtin();
    const QByteArray codes("\x41\xE4\x80\x0A\x20", 5);
    const QString first = showGlyphs(set, codes).section(u'\n', 0, 0);
    QCOMPARE(first, QStringLiteral("65 A    228 ä   128 €   10      32"));
}

void CharsetToolRules::readingGivesTheEditorsMessage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    QVERIFY(tooltest::writeFile(path, "QXCharSet 1\n65\n.###..\n#..#\n"));
    glimmra::Charset set = tooltest::randomSet();
    const glimmra::Charset before = set;
    const QString error = readCharsetFile(path, set);
    glimmra::Charset viaWidget;
    QCOMPARE(error, viaWidget.load(path).error);
    QVERIFY(error.contains(QStringLiteral("Zeile 4")));
    QVERIFY(set == before);

    QVERIFY(tooltest::writeFile(path, "QXCharSet 1\n"));
    QVERIFY(readCharsetFile(path, set).isEmpty());
    QVERIFY(set == glimmra::Charset::builtin());

    QCOMPARE(readCharsetFile(dir.filePath(QStringLiteral("none.txt")), set),
             QStringLiteral("Die Datei „%1“ wurde nicht gefunden.")
                 .arg(dir.filePath(QStringLiteral("none.txt"))));
}

void CharsetToolRules::readingATooLargeFileGivesTheEditorsMessage() {
    // Valid text of one byte over the limit: only the size is wrong with it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QByteArray text("QXCharSet 1\n");
    text.append(glimmra::maxCharsetFileSize + 1 - text.size(), '\n');
    QVERIFY(tooltest::writeFile(path, text));
    glimmra::Charset set = tooltest::randomSet();
    const glimmra::Charset before = set;
    const QString error = readCharsetFile(path, set);
    QCOMPARE(error, QStringLiteral("„%1“, die Datei ist größer als 1 MiB.").arg(path));
    glimmra::Charset viaWidget;
    QCOMPARE(error, viaWidget.load(path).error);
    QVERIFY(set == before);
}

void CharsetToolRules::readingRefusesAFifoWithoutBlocking() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    glimmra::Charset set;
    const QString error = readCharsetFile(fifo, set);
    QVERIFY2(error.contains(QStringLiteral("FIFO")), qPrintable(error));
}

void CharsetToolRules::writingReplacesAFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.h"));
    QVERIFY(tooltest::writeFile(path, "old"));
    QCOMPARE(writeFileAtomically(path, "new contents"), QString());
    QCOMPARE(tooltest::readFile(path), QByteArray("new contents"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.h")});
}

void CharsetToolRules::writingFailsAndLeavesTheTarget_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing-folder"
                                    << "Den Ordner";
    QTest::newRow("folder is a file") << "file-as-folder"
                                      << "ist kein Ordner";
    QTest::newRow("target is a folder") << "folder"
                                        << "Ordner, keine gewöhnliche Datei";
    QTest::newRow("target is a FIFO") << "fifo"
                                      << "FIFO";
}

void CharsetToolRules::writingFailsAndLeavesTheTarget() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path;
    if (kind == QStringLiteral("missing-folder")) {
        path = dir.filePath(QStringLiteral("no/out.txt"));
    } else if (kind == QStringLiteral("file-as-folder")) {
        QVERIFY(tooltest::writeFile(dir.filePath(QStringLiteral("plain")), "keep"));
        path = dir.filePath(QStringLiteral("plain/out.txt"));
    } else if (kind == QStringLiteral("folder")) {
        path = dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    } else {
        path = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QString error = writeFileAtomically(path, "data");
    QVERIFY2(error.startsWith(
                 QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: ").arg(path)),
             qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    if (kind == QStringLiteral("file-as-folder")) {
        QCOMPARE(tooltest::readFile(dir.filePath(QStringLiteral("plain"))), QByteArray("keep"));
    }
    if (kind == QStringLiteral("fifo")) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    // Nothing half-written is left behind.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("plain"));
    QCOMPARE(left, QStringList{});
}

QTEST_GUILESS_MAIN(CharsetToolRules)
#include "test_charset_tool_rules.moc"
