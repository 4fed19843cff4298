// Exports: the C header compiled by the system's C compiler, the BDF font read back by
// the font library, by the X font tools and by a reader of its own, and the PNG sheet.

#include "bdf_reader.h"
#include "glimmra-charset/export_bdf.h"
#include "glimmra-charset/export_c.h"
#include "glimmra-charset/font_import.h"
#include "glimmra-charset/sheet.h"
#include "tool_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace charsettool;

namespace {

// Runs a program to its end; its standard output, or a null array when it failed.
QByteArray runTool(const QString& program, const QStringList& args, QString* error = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            *error = program + ": " + QString::fromUtf8(p.readAllStandardError());
        }
        return {};
    }
    const QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

} // namespace

class CharsetToolExport : public QObject {
    Q_OBJECT

private slots:
    void cHeaderCompilesToTheSet_data();
    void cHeaderCompilesToTheSet();
    void cHeaderNamesEachGlyph();
    void bdfHoldsEachCodeUnderItsCodePoint();
    void bdfReadsBackThroughTheFontTools();
    void sheetShowsEveryGlyphAsLeds();
};

void CharsetToolExport::cHeaderCompilesToTheSet_data() {
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("msbFirst");
    QTest::newRow("rows, msb first") << true << true;
    QTest::newRow("rows, msb last") << true << false;
    QTest::newRow("columns, msb first") << false << true;
    QTest::newRow("columns, msb last") << false << false;
}

void CharsetToolExport::cHeaderCompilesToTheSet() {
    QFETCH(bool, rows);
    QFETCH(bool, msbFirst);
    const QString cc = QStandardPaths::findExecutable(QStringLiteral("cc"));
    QVERIFY2(!cc.isEmpty(), "a C compiler (cc) is needed");
    const glimmra::Charset set = tooltest::randomSet(rows * 2 + msbFirst);
    CExportOptions options;
    options.order = rows ? CExportOptions::Order::Rows : CExportOptions::Order::Columns;
    options.msbFirst = msbFirst;
    options.name = QStringLiteral("panel_font");
    options.sourceName = QStringLiteral("odd */ name.txt");

    QTemporaryDir dir;
    QVERIFY(tooltest::writeFile(dir.filePath("panel_font.h"), exportC(set, options)));
    QVERIFY(tooltest::writeFile(dir.filePath("main.c"),
                                "#include <stdio.h>\n"
                                "#include \"panel_font.h\"\n"
                                "#include \"panel_font.h\"\n" // the guard holds
                                "int main(void) {\n"
                                "    for (int c = 0; c < 256; ++c) {\n"
                                "        for (int i = 0; i < PANEL_FONT_GLYPH_BYTES; ++i)\n"
                                "            printf(\"%d \", panel_font[c][i]);\n"
                                "        printf(\"\\n\");\n"
                                "    }\n"
                                "    return (int)(sizeof panel_font / 256);\n"
                                "}\n"));
    QString error;
    QVERIFY2(!runTool(cc,
                      {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o",
                       dir.filePath("dump"), dir.filePath("main.c")},
                      &error)
                  .isNull(),
             qPrintable(error));
    QProcess dump;
    dump.start(dir.filePath("dump"));
    QVERIFY(dump.waitForFinished());
    QCOMPARE(dump.exitCode(), rows ? 8 : 6);
    const QList<QByteArray> lines = dump.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 256);
    for (int code = 0; code < 256; ++code) {
        const QList<QByteArray> bytes = lines[code].trimmed().split(' ');
        QCOMPARE(bytes.size(), rows ? 8 : 6);
        const glimmra::Glyph& g = set.glyph(code);
        for (int i = 0; i < bytes.size(); ++i) {
            const int value = bytes[i].toInt();
            // Byte i is row i (rows) or column i (columns); the LEDs run along it from
            // the most significant bit down, or from the least significant bit up.
            const int leds = rows ? 6 : 8;
            int expected = 0;
            for (int led = 0; led < leds; ++led) {
                const bool on = rows ? tooltest::lit(g, led, i) : tooltest::lit(g, i, led);
                if (on) {
                    expected |= msbFirst ? 0x80 >> led : 1 << led;
                }
            }
            QVERIFY2(value == expected, qPrintable(QStringLiteral("code %1 byte %2: %3, not %4")
                                                       .arg(code)
                                                       .arg(i)
                                                       .arg(value)
                                                       .arg(expected)));
        }
    }
}

void CharsetToolExport::cHeaderNamesEachGlyph() {
    const QString header = QString::fromUtf8(exportC(glimmra::Charset::builtin(), {}));
    const QStringList lines = header.split(u'\n');
    const QRegularExpression glyphLine(
        QStringLiteral(R"(^    \{(0x[0-9A-F]{2}, ){7}0x[0-9A-F]{2}\}, /\* (\d+)( (.+))? \*/$)"));
    QMap<int, QString> comments;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = glyphLine.match(line);
        if (m.hasMatch()) {
            comments.insert(m.captured(2).toInt(), m.captured(4));
        }
    }
    QCOMPARE(comments.size(), 256);
    QCOMPARE(comments.firstKey(), 0);
    QCOMPARE(comments.lastKey(), 255);
    QCOMPARE(comments[65], QStringLiteral("A"));
    QCOMPARE(comments[0x80], QStringLiteral("€"));
    QCOMPARE(comments[0xE4], QStringLiteral("ä"));
    QCOMPARE(comments[32], QStringLiteral("Leerzeichen"));
    QCOMPARE(comments[10], QString());
    QCOMPARE(comments[0x81], QString());
    QVERIFY(header.contains(QStringLiteral("static const uint8_t glimmra_charset[256][8]")));
}

void CharsetToolExport::bdfHoldsEachCodeUnderItsCodePoint() {
    const glimmra::Charset set = tooltest::randomSet(7);
    const bdftest::BdfFont font = bdftest::readBdf(exportBdf(set, QStringLiteral("Panel")));
    QCOMPARE(font.glyphs.size(), 256);
    QCOMPARE(font.ascent + font.descent, 8);
    const int baseline = font.ascent - 1;
    QCOMPARE(baseline, 6);
    for (int code = 0; code < 256; ++code) {
        const long cp = static_cast<long>(tooltest::expectedCodePoint(code));
        QVERIFY2(font.glyphs.contains(cp), qPrintable(QString::number(cp, 16)));
        const bdftest::Cell cell = bdftest::cellOf(font.glyphs[cp], baseline);
        QVERIFY(cell.fits);
        QVERIFY2(cell.glyph == set.glyph(code), qPrintable(QString::number(code)));
    }
}

void CharsetToolExport::bdfReadsBackThroughTheFontTools() {
    const QString bdftopcf = QStandardPaths::findExecutable(QStringLiteral("bdftopcf"));
    const QString pcf2bdf = QStandardPaths::findExecutable(QStringLiteral("pcf2bdf"));
    QVERIFY2(!bdftopcf.isEmpty() && !pcf2bdf.isEmpty(),
             "bdftopcf (xfonts-utils) and pcf2bdf are needed (scripts/setup-deps)");
    const glimmra::Charset set = tooltest::randomSet(99);
    QTemporaryDir dir;
    const QString bdf = dir.filePath(QStringLiteral("panel.bdf"));
    const QString pcf = dir.filePath(QStringLiteral("panel.pcf"));
    QVERIFY(tooltest::writeFile(bdf, exportBdf(set, QStringLiteral("Panel"))));

    // The font library reads the BDF back code for code.
    const ImportResult direct = importFont(bdf, {});
    QVERIFY2(direct.ok, qPrintable(direct.error));
    QCOMPARE(direct.taken, 256);
    QVERIFY(direct.set == set);

    // The X font compiler takes it; the library reads the compiled font the same way.
    QString error;
    QVERIFY2(!runTool(bdftopcf, {"-o", pcf, bdf}, &error).isNull(), qPrintable(error));
    const ImportResult compiled = importFont(pcf, {});
    QVERIFY2(compiled.ok, qPrintable(compiled.error));
    QVERIFY(compiled.set == set);

    // And turned back into BDF by the other X tool, it still holds every glyph.
    const bdftest::BdfFont back = bdftest::readBdf(runTool(pcf2bdf, {pcf}));
    QCOMPARE(back.glyphs.size(), 256);
    for (int code = 0; code < 256; ++code) {
        const auto it = back.glyphs.constFind(static_cast<long>(tooltest::expectedCodePoint(code)));
        QVERIFY(it != back.glyphs.constEnd());
        QVERIFY2(bdftest::cellOf(*it, back.ascent - 1).glyph == set.glyph(code),
                 qPrintable(QString::number(code)));
    }
}

void CharsetToolExport::sheetShowsEveryGlyphAsLeds() {
    const glimmra::Charset set = tooltest::randomSet(3);
    constexpr int scale = 6;
    const QImage sheet = renderSheet(set, scale);
    QCOMPARE(sheet.size(), QSize(16 * 6 * scale, 16 * 8 * scale));
    // The widget's default look: lit LEDs red inside, unlit ones a dark red.
    for (int code = 0; code < 256; ++code) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 6; ++column) {
                const int x = (code % 16 * 6 + column) * scale + scale / 2;
                const int y = (code / 16 * 8 + row) * scale + scale / 2;
                const QColor c = sheet.pixelColor(x, y);
                const bool on = tooltest::lit(set.glyph(code), column, row);
                QVERIFY2(on ? c.red() > 200 : (c.red() > 30 && c.red() < 100),
                         qPrintable(QStringLiteral("code %1 LED %2,%3: %4")
                                        .arg(code)
                                        .arg(column)
                                        .arg(row)
                                        .arg(c.name())));
            }
        }
    }
}

QTEST_MAIN(CharsetToolExport)
#include "test_charset_tool_export.moc"
