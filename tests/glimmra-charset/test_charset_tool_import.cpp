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
        const glimmra::Glyph expected =
            cell.fits || crop ? cell.glyph : glimmra::Charset::builtin().glyph(code);
        QVERIFY2(result.set.glyph(code) == expected,
                 qPrintable(QStringLiteral("code %1 differs from the font's bitmap").arg(code)));
    }
    QCOMPARE(codesOf(result.refused), refused);
    QCOMPARE(codesOf(result.cropped), cut);
    QCOMPARE(!refused.isEmpty(), someRefused);
    QCOMPARE(result.taken, present - static_cast<int>(refused.size()));
    QCOMPARE(result.missing, 256 - present);
    // The fonts have nearly every printable Windows-1252 character, but no controls.
    QVERIFY(result.missing >= 33);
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

void CharsetToolImport::fontsThatCannotBeUsed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << 0 << "wurde nicht gefunden";
    QTest::newRow("text file") << "text" << 0 << "keine lesbare Schrift";
    QTest::newRow("empty file") << "empty" << 0 << "ist leer";
    QTest::newRow("cut-off font") << "truncated" << 0 << "keine lesbare Schrift";
    QTest::newRow("FIFO") << "fifo" << 0 << "FIFO";
    QTest::newRow("folder") << "folder" << 0 << "Ordner";
    QTest::newRow("no Unicode map") << "koi8" << 0 << "nicht nach Unicode";
    QTest::newRow("scalable without size") << "ttf" << 0 << "--size";
    QTest::newRow("bitmap size it lacks") << "5x7" << 9 << "nicht in 9 Pixeln, nur in: 7";
}

void CharsetToolImport::fontsThatCannotBeUsed() {
    QFETCH(QString, kind);
    QFETCH(int, size);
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
    } else if (kind == QStringLiteral("koi8")) {
        path = misc + "5x7-KOI8-R.pcf.gz";
    } else if (kind == QStringLiteral("ttf")) {
        path = dejaVu;
    } else if (kind == QStringLiteral("5x7")) {
        path = misc + "5x7.pcf.gz";
    }
    ImportOptions options;
    options.pixelSize = size;
    const ImportResult result = importFont(path, options);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
}

QTEST_GUILESS_MAIN(CharsetToolImport)
#include "test_charset_tool_import.moc"
