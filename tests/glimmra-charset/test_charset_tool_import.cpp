// Importing real fonts through the font library, checked against the font's bitmaps read
// by a second route: the X font tool pcf2bdf turns the PCF into BDF text read here.

#include "bdf_reader.h"
#include "glimmra-charset/font_import.h"
#include "platform/codepage.h"
#include "tool_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <sys/stat.h>

using namespace charsettool;

namespace {

const QString misc = QStringLiteral("/usr/share/fonts/X11/misc/");
const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

bdftest::BdfFont viaPcf2bdf(const QString& font) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pcf2bdf"));
    if (tool.isEmpty()) {
        return {};
    }
    QProcess p;
    p.start(tool, {font});
    p.waitForFinished(30000);
    return bdftest::readBdf(p.readAllStandardOutput());
}

// The same glyph as the tool's own bitmap, for the rows --crop takes out.
MonoBitmap monoOf(const bdftest::BdfGlyph& g) {
    MonoBitmap m;
    m.width = g.width;
    m.height = g.height;
    m.left = g.xOffset;
    m.top = g.yOffset + g.height;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            m.pixels.push_back(g.pixel(x, y));
        }
    }
    return m;
}

QList<int> codesOf(const std::vector<GlyphNote>& notes) {
    QList<int> codes;
    for (const GlyphNote& n : notes) {
        codes << n.code;
    }
    return codes;
}

} // namespace

class CharsetToolImport : public QObject {
    Q_OBJECT

private slots:
    void bitmapFontMatchesItsBitmaps_data();
    void bitmapFontMatchesItsBitmaps();
    void scalableFontRefusesOrCutsWhatDoesNotFit();
    void scalableFontTooLargeForTheCell();
    void cropKeepsTheDotsOverCapitalUmlauts_data();
    void cropKeepsTheDotsOverCapitalUmlauts();
    void encodings_data();
    void encodings();
    void declaredEncodingsOfRealFonts_data();
    void declaredEncodingsOfRealFonts();
    void damagedGlyphsKeepTheBuiltInOnes();
    void fontsThatCannotBeUsed_data();
    void fontsThatCannotBeUsed();
};

void CharsetToolImport::bitmapFontMatchesItsBitmaps_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("baseline");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<bool>("someRefused");
    // 5x7 sits one row lower than 5x8: its capitals are six rows tall.
    QTest::newRow("5x7") << "5x7.pcf.gz" << 6 << false << false;
    QTest::newRow("5x8") << "5x8.pcf.gz" << 6 << false << false;
    QTest::newRow("5x7 Latin-1") << "5x7-ISO8859-1.pcf.gz" << 6 << false << false;
    // One row lower, the descenders of 5x8 leave the cell.
    QTest::newRow("5x8 baseline 7") << "5x8.pcf.gz" << 7 << false << true;
    QTest::newRow("5x8 baseline 7 cut") << "5x8.pcf.gz" << 7 << true << false;
    QTest::newRow("5x8 baseline 3 cut") << "5x8.pcf.gz" << 3 << true << false;
}

void CharsetToolImport::bitmapFontMatchesItsBitmaps() {
    QFETCH(QString, font);
    QFETCH(int, baseline);
    QFETCH(bool, crop);
    QFETCH(bool, someRefused);
    const bdftest::BdfFont bdf = viaPcf2bdf(misc + font);
    QVERIFY2(!bdf.glyphs.isEmpty(), "pcf2bdf and xfonts-base are needed (scripts/setup-deps)");

    ImportOptions options;
    options.baselineRow = baseline;
    options.crop = crop;
    const ImportResult result = importFont(misc + font, options);
    QVERIFY2(result.ok, qPrintable(result.error));

    int present = 0;
    QList<int> refused;
    QList<int> cut;
    for (int code = 0; code < 256; ++code) {
        const auto it = bdf.glyphs.constFind(static_cast<long>(tooltest::expectedCodePoint(code)));
        if (it == bdf.glyphs.constEnd()) {
            QVERIFY2(
                result.set.glyph(code) == glimmra::Charset::builtin().glyph(code),
                qPrintable(QStringLiteral("code %1 should keep the built-in glyph").arg(code)));
            continue;
        }
        ++present;
        const bdftest::Cell cell = bdftest::cellOf(*it, baseline);
        if (!cell.fits) {
            (crop ? cut : refused) << code;
        }
        glimmra::Glyph expected =
            cell.fits || crop ? cell.glyph : glimmra::Charset::builtin().glyph(code);
        if (MonoBitmap m = monoOf(*it); !cell.fits && crop && squeezeToFit(m, baseline) > 0) {
            expected = placeGlyph(m, baseline).glyph;
        }
        QVERIFY2(result.set.glyph(code) == expected,
                 qPrintable(QStringLiteral("code %1 differs from the font's bitmap").arg(code)));
    }
    QCOMPARE(codesOf(result.refused), refused);
    QCOMPARE(codesOf(result.cropped), cut);
    QCOMPARE(!refused.isEmpty(), someRefused);
    QCOMPARE(result.taken, present - static_cast<int>(refused.size()));
    QCOMPARE(static_cast<int>(result.missing.size()), 256 - present);
    QVERIFY(result.unreadable.empty());
    // The fonts have nearly every printable Windows-1252 character, but no controls.
    QVERIFY(result.missing.size() >= 33);
    if (!someRefused) {
        QVERIFY(result.taken > 200);
    }
}

void CharsetToolImport::scalableFontRefusesOrCutsWhatDoesNotFit() {
    ImportOptions options;
    options.pixelSize = 8;
    const ImportResult strict = importFont(dejaVu, options);
    QVERIFY2(strict.ok, qPrintable(strict.error));
    options.crop = true;
    const ImportResult cut = importFont(dejaVu, options);
    QVERIFY2(cut.ok, qPrintable(cut.error));

    // At 8 pixels the accented capitals and the descenders reach past the cell.
    QVERIFY(!strict.refused.empty());
    QVERIFY(strict.cropped.empty());
    QVERIFY(cut.refused.empty());
    QCOMPARE(codesOf(cut.cropped), codesOf(strict.refused));
    QCOMPARE(strict.taken + static_cast<int>(strict.refused.size()), cut.taken);
    const QList<int> refused = codesOf(strict.refused);
    for (const GlyphNote& n : strict.refused) {
        QVERIFY(n.overflow.any());
    }
    for (int code = 0; code < 256; ++code) {
        if (refused.contains(code)) {
            QCOMPARE(strict.set.glyph(code), glimmra::Charset::builtin().glyph(code));
        } else {
            QCOMPARE(cut.set.glyph(code), strict.set.glyph(code));
        }
    }
    // A capital of this font, monochrome at 8 pixels: its foot on the baseline, row 6.
    const glimmra::Glyph h = strict.set.glyph('H');
    QVERIFY(std::any_of(h.begin(), h.end(), [](std::uint8_t c) { return c & (1u << 6); }));
    QVERIFY(std::none_of(h.begin(), h.end(), [](std::uint8_t c) { return c & (1u << 7); }));
}

void CharsetToolImport::scalableFontTooLargeForTheCell() {
    ImportOptions options;
    options.pixelSize = 40;
    const ImportResult result = importFont(dejaVu, options);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("passt in 6 × 8 LEDs")),
             qPrintable(result.error));
    QVERIFY(result.error.contains(QStringLiteral("--crop")));
}

void CharsetToolImport::cropKeepsTheDotsOverCapitalUmlauts_data() {
    QTest::addColumn<QString>("font");
    // Fonts taller than the cell, whose umlauts reach one to three rows above it.
    QTest::newRow("6x10") << "6x10.pcf.gz";
    QTest::newRow("6x12") << "6x12.pcf.gz";
    QTest::newRow("6x13") << "6x13.pcf.gz";
}

void CharsetToolImport::cropKeepsTheDotsOverCapitalUmlauts() {
    QFETCH(QString, font);
    const bdftest::BdfFont bdf = viaPcf2bdf(misc + font);
    QVERIFY2(!bdf.glyphs.isEmpty(), "pcf2bdf and xfonts-base are needed (scripts/setup-deps)");
    ImportOptions options;
    options.crop = true;
    const ImportResult result = importFont(misc + font, options);
    QVERIFY2(result.ok, qPrintable(result.error));
    for (const int code : {0xC4, 0xD6, 0xDC}) {
        const bdftest::BdfGlyph& g = bdf.glyphs.value(code);
        QVERIFY(!bdftest::cellOf(g, defaultBaselineRow).fits);
        const auto note = std::find_if(result.cropped.begin(), result.cropped.end(),
                                       [code](const GlyphNote& n) { return n.code == code; });
        QVERIFY(note != result.cropped.end());
        QVERIFY(note->squeezed > 0 && !note->cut);
        // The font's top row, the dots, is the top row of the cell.
        int fontTop = 0;
        while (fontTop < g.height && !QByteArray(g.rows[fontTop]).toInt(nullptr, 16)) {
            ++fontTop;
        }
        const glimmra::Glyph& cell = result.set.glyph(code);
        int cellTop = 0;
        while (cellTop < 8 && std::none_of(cell.begin(), cell.end(),
                                           [&](std::uint8_t c) { return (c >> cellTop) & 1; })) {
            ++cellTop;
        }
        for (int column = 0; column < 6; ++column) {
            const int x = column - g.xOffset;
            const bool dot = x >= 0 && x < g.width && g.pixel(x, fontTop);
            QVERIFY2(tooltest::lit(cell, column, cellTop) == dot,
                     qPrintable(QStringLiteral("code %1, column %2").arg(code).arg(column)));
        }
        QVERIFY(cell != result.set.glyph(code == 0xC4 ? 'A' : code == 0xD6 ? 'O' : 'U'));
    }
}

void CharsetToolImport::encodings_data() {
    QTest::addColumn<QByteArray>("charset"); // what the font declares
    QTest::addColumn<QString>("encoding");   // --encoding
    QTest::addColumn<int>("ringAt");         // the code that gets the glyph at 164
    QTest::addColumn<int>("barAt");          // the code that gets the glyph at 156
    // 164 is "¤" in Unicode, "€" in ISO-8859-15; 156 is "°" in KOI8-R, "œ" in Windows-1252.
    QTest::newRow("nothing declared: Unicode") << QByteArray() << "" << 164 << -1;
    QTest::newRow("nothing declared, ISO-8859-15") << QByteArray() << "ISO-8859-15" << 128 << -1;
    QTest::newRow("nothing declared, KOI8-R") << QByteArray() << "KOI8-R" << -1 << 176;
    QTest::newRow("Unicode declared, Windows-1252")
        << QByteArray("ISO10646-1") << "Windows-1252" << 164 << 156;
    QTest::newRow("KOI8-R declared") << QByteArray("KOI8-R") << "" << -1 << 176;
    QTest::newRow("KOI8-R declared, told Latin-1")
        << QByteArray("KOI8-R") << "ISO-8859-1" << 164 << -1;
}

void CharsetToolImport::encodings() {
    QFETCH(QByteArray, charset);
    QFETCH(QString, encoding);
    QFETCH(int, ringAt);
    QFETCH(int, barAt);
    const QByteArray font =
        tooltest::bdfFont({{164, tooltest::ringRows}, {156, tooltest::barRows}}, charset);
    ImportOptions options;
    options.encoding = encoding;
    const ImportResult result = importFontData(font, QStringLiteral("test.bdf"), options);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.taken, (ringAt >= 0) + (barAt >= 0));
    for (int code = 0; code < 256; ++code) {
        const glimmra::Glyph expected = code == ringAt  ? tooltest::glyphOf(tooltest::ringRows)
                                        : code == barAt ? tooltest::glyphOf(tooltest::barRows)
                                                        : glimmra::Charset::builtin().glyph(code);
        QVERIFY2(result.set.glyph(code) == expected, qPrintable(QString::number(code)));
    }
    QCOMPARE(result.fallbacks().size(), std::size_t(256 - result.taken));
}

void CharsetToolImport::declaredEncodingsOfRealFonts_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("fontCode");
    QTest::newRow("KOI8-R degree") << "5x7-KOI8-R.pcf.gz" << 0xB0 << 0x9C;
    QTest::newRow("KOI8-R A") << "5x7-KOI8-R.pcf.gz" << int('A') << int('A');
    QTest::newRow("ISO-8859-15 euro") << "5x7-ISO8859-15.pcf.gz" << 0x80 << 0xA4;
    QTest::newRow("ISO-8859-15 S caron") << "5x8-ISO8859-15.pcf.gz" << 0x8A << 0xA6;
}

void CharsetToolImport::declaredEncodingsOfRealFonts() {
    QFETCH(QString, font);
    QFETCH(int, code);
    QFETCH(int, fontCode);
    const bdftest::BdfFont bdf = viaPcf2bdf(misc + font);
    QVERIFY2(bdf.glyphs.contains(fontCode), "pcf2bdf and xfonts-base are needed");
    const ImportResult result = importFont(misc + font, {});
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.set.glyph(code), bdftest::cellOf(bdf.glyphs.value(fontCode), 6).glyph);
}

void CharsetToolImport::damagedGlyphsKeepTheBuiltInOnes() {
    // A glyph with a BBX line and no BITMAP: the font library gives it a size but no pixels.
    const QByteArray font = tooltest::bdfFont(
        {{'A', tooltest::ringRows}, {'B', {}}, {'C', tooltest::barRows}}, "ISO10646-1");
    const ImportResult result = importFontData(font, QStringLiteral("test.bdf"), {});
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.unreadable, std::vector<int>{'B'});
    QCOMPARE(result.taken, 2);
    QCOMPARE(result.set.glyph('A'), tooltest::glyphOf(tooltest::ringRows));
    QCOMPARE(result.set.glyph('B'), glimmra::Charset::builtin().glyph('B'));
    QCOMPARE(result.set.glyph('C'), tooltest::glyphOf(tooltest::barRows));
    const std::vector<int> fallbacks = result.fallbacks();
    QCOMPARE(fallbacks.size(), std::size_t(254));
    QVERIFY(std::is_sorted(fallbacks.begin(), fallbacks.end()));
    QVERIFY(std::find(fallbacks.begin(), fallbacks.end(), 'B') != fallbacks.end());
}

void CharsetToolImport::fontsThatCannotBeUsed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << 0 << ""
                             << "wurde nicht gefunden";
    QTest::newRow("text file") << "text" << 0 << ""
                               << "keine lesbare Schrift";
    QTest::newRow("empty file") << "empty" << 0 << ""
                                << "ist leer";
    QTest::newRow("cut-off font") << "truncated" << 0 << ""
                                  << "keine lesbare Schrift";
    QTest::newRow("FIFO") << "fifo" << 0 << ""
                          << "FIFO";
    QTest::newRow("folder") << "folder" << 0 << ""
                            << "Ordner";
    QTest::newRow("charset nobody knows") << "odd-charset" << 0 << ""
                                          << "in „FOO-1“ kodiert, das dieses Programm nicht kennt";
    QTest::newRow("no glyph has a bitmap") << "no-bitmaps" << 0 << ""
                                           << "beschädigt";
    QTest::newRow("scalable without size") << "ttf" << 0 << ""
                                           << "--size";
    QTest::newRow("encoding of a scalable font") << "ttf" << 8 << "KOI8-R"
                                                 << "keine BDF- oder PCF-Schrift";
    QTest::newRow("bitmap size it lacks") << "5x7" << 9 << ""
                                          << "nicht in 9 Pixeln, nur in: 7";
}

void CharsetToolImport::fontsThatCannotBeUsed() {
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(QString, encoding);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(kind);
    if (kind == QStringLiteral("text")) {
        QVERIFY(tooltest::writeFile(path, "QXCharSet 1\n"));
    } else if (kind == QStringLiteral("empty")) {
        QVERIFY(tooltest::writeFile(path, ""));
    } else if (kind == QStringLiteral("truncated")) {
        QProcess gunzip;
        gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), misc + "5x7.pcf.gz"});
        QVERIFY(gunzip.waitForFinished());
        QVERIFY(tooltest::writeFile(path, gunzip.readAllStandardOutput().left(600)));
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(kind));
    } else if (kind == QStringLiteral("odd-charset")) {
        QVERIFY(tooltest::writeFile(path, tooltest::bdfFont({{'A', tooltest::ringRows}}, "FOO-1")));
    } else if (kind == QStringLiteral("no-bitmaps")) {
        QVERIFY(tooltest::writeFile(path, tooltest::bdfFont({{'A', {}}, {0xE4, {}}})));
    } else if (kind == QStringLiteral("ttf")) {
        path = dejaVu;
    } else if (kind == QStringLiteral("5x7")) {
        path = misc + "5x7.pcf.gz";
    }
    ImportOptions options;
    options.pixelSize = size;
    options.encoding = encoding;
    const ImportResult result = importFont(path, options);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
}

QTEST_GUILESS_MAIN(CharsetToolImport)
#include "test_charset_tool_import.moc"
