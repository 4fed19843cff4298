// The window-free rules: the position lines, the palette's colours and their label text.
#include "dotpaint/icon.h"
#include "dotpaint/palette.h"
#include "dotpaint/position.h"
#include <Glimmra/usrGlimmra.h>

#include <QtTest>

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void positionLine_data();
    void positionLine();
    void paletteColours_data();
    void paletteColours();
    void paletteFillsEveryLedOnce();
    void colorValueText_data();
    void colorValueText();
    void iconAtAnySize_data();
    void iconAtAnySize();
};

void TestRules::positionLine_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("line");
    QTest::newRow("0") << 0.0f << QStringLiteral("x=  0");
    QTest::newRow("7") << 7.0f << QStringLiteral("x=  7");
    QTest::newRow("42") << 42.0f << QStringLiteral("x= 42");
    QTest::newRow("119") << 119.0f << QStringLiteral("x=119");
    QTest::newRow("-3") << -3.0f << QStringLiteral("x= -3");
    QTest::newRow("four digits keep the last three") << 1234.0f << QStringLiteral("x=234");
    QTest::newRow("-45") << -45.0f << QStringLiteral("x=-45");
    QTest::newRow("a fraction is cut like any text") << 2.5f << QStringLiteral("x=2.5");
}

void TestRules::positionLine() {
    QFETCH(float, value);
    QFETCH(QString, line);
    QCOMPARE(dotpaint::PositionLine(QStringLiteral("x="), value), line);
}

void TestRules::paletteColours_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<quint32>("color");
    QTest::newRow("black") << 0 << 0 << 0x00000000u;
    QTest::newRow("blue") << 5 << 0 << 0x00FF0000u;
    QTest::newRow("green") << 30 << 0 << 0x0000FF00u;
    QTest::newRow("red") << 0 << 5 << 0x000000FFu;
    QTest::newRow("white") << 35 << 5 << 0x00FFFFFFu;
    QTest::newRow("mixed") << 13 << 2 << (102u + 256u * 102u + 65536u * 51u);
}

void TestRules::paletteColours() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(quint32, color);
    usrGlimmra palette;
    palette.SetColumns(dotpaint::paletteColumns);
    palette.SetRows(dotpaint::paletteRows);
    dotpaint::FillPalette(palette);
    QCOMPARE(palette.GetLedBackColor(column, row), color);
}

void TestRules::paletteFillsEveryLedOnce() {
    usrGlimmra palette;
    palette.SetColumns(dotpaint::paletteColumns);
    palette.SetRows(dotpaint::paletteRows);
    palette.SetLedLoBackColor(0x12345678);
    dotpaint::FillPalette(palette);
    QSet<quint32> colours;
    for (int r = 0; r < dotpaint::paletteRows; ++r) {
        for (int c = 0; c < dotpaint::paletteColumns; ++c) {
            colours.insert(palette.GetLedBackColor(c, r));
            QVERIFY(!palette.GetLed(c, r));
        }
    }
    QCOMPARE(colours.size(), 216);
    QVERIFY(!colours.contains(0x12345678));
}

void TestRules::colorValueText_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << 0u << QStringLiteral("000000");
    QTest::newRow("red, blue first") << 0x000000FFu << QStringLiteral("0000FF");
    QTest::newRow("blue") << 0x00FF0000u << QStringLiteral("FF0000");
    QTest::newRow("white") << 0x00FFFFFFu << QStringLiteral("FFFFFF");
    QTest::newRow("upper case, zero padded") << 0x00CC3399u << QStringLiteral("CC3399");
    QTest::newRow("system colour keeps the last six") << 0x8000000Fu << QStringLiteral("00000F");
}

void TestRules::colorValueText() {
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(dotpaint::ColorValueText(value), text);
}

void TestRules::iconAtAnySize_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void TestRules::iconAtAnySize() {
    QFETCH(int, size);
    const QImage icon = dotpaint::drawIcon(size);
    QCOMPARE(icon.size(), QSize(size, size));
    // Transparent corners, an opaque board, and more than one colour on it.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            colours.insert(icon.pixel(x, y));
        }
    }
    QVERIFY(colours.size() > 6);
}

QTEST_MAIN(TestRules)
#include "test_dotpaint_rules.moc"
