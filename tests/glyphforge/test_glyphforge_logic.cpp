// The window-free rules of the editor: glyph encoding, the number texts, the typed
// character's code and the test line.
#include <Glimmra/usrGlimmra.h>
#include "glyphforge/glyph_logic.h"

#include <QLocale>
#include <QtTest>

Q_DECLARE_METATYPE(glimmra::Glyph)

class TestGlyphforgeLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void encodeGrid_data() {
        QTest::addColumn<QList<QPoint>>("lit");
        QTest::addColumn<glimmra::Glyph>("expected");
        QList<QPoint> bottomRow, rightColumn, all, diagonal;
        for (int x = 0; x < 6; ++x) {
            bottomRow << QPoint(x, 7);
            diagonal << QPoint(x, x);
        }
        for (int y = 0; y < 8; ++y) {
            rightColumn << QPoint(5, y);
            for (int x = 0; x < 6; ++x) {
                all << QPoint(x, y);
            }
        }
        QTest::newRow("top-left") << QList<QPoint>{{0, 0}} << glimmra::Glyph{1, 0, 0, 0, 0, 0};
        QTest::newRow("bottom row") << bottomRow << glimmra::Glyph{128, 128, 128, 128, 128, 128};
        QTest::newRow("rightmost column") << rightColumn << glimmra::Glyph{0, 0, 0, 0, 0, 255};
        QTest::newRow("empty") << QList<QPoint>{} << glimmra::Glyph{0, 0, 0, 0, 0, 0};
        QTest::newRow("full") << all << glimmra::Glyph{255, 255, 255, 255, 255, 255};
        // Bit y of byte x: a transposed reading would give the same bytes only for symmetric
        // patterns, so one that is not.
        QTest::newRow("diagonal") << diagonal << glimmra::Glyph{1, 2, 4, 8, 16, 32};
    }

    void encodeGrid() {
        QFETCH(QList<QPoint>, lit);
        QFETCH(glimmra::Glyph, expected);
        usrGlimmra grid;
        for (const QPoint& p : lit) {
            grid.SetLed(p.x(), p.y(), true);
        }
        QCOMPARE(glyphforge::encodeGrid(grid), expected);

        // The bytes stored and printed again give back the same pattern.
        grid.DefineChar(200, expected[0], expected[1], expected[2], expected[3], expected[4],
                        expected[5]);
        grid.Clear();
        grid.PrintChar(0, 0, 200);
        QCOMPARE(glyphforge::encodeGrid(grid), expected);
    }

    void copyGridCopiesUnlitToo() {
        usrGlimmra from, to;
        from.SetLed(2, 3, true);
        to.SetAllLeds(true);
        glyphforge::copyGrid(from, to);
        QCOMPARE(glyphforge::encodeGrid(to), glyphforge::encodeGrid(from));
    }

    void roundToInt16_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << 3.0f << 3;
        QTest::newRow("half down to even") << 2.5f << 2;
        QTest::newRow("half up to even") << 3.5f << 4;
        QTest::newRow("negative half") << -0.5f << 0;
        QTest::newRow("below half") << 1.49f << 1;
        QTest::newRow("negative") << -1.0f << -1;
        QTest::newRow("too large") << 1.0e9f << 32767;
        QTest::newRow("too small") << -1.0e9f << -32768;
    }

    void roundToInt16() {
        QFETCH(float, value);
        QFETCH(int, expected);
        QCOMPARE(int(glyphforge::roundToInt16(value)), expected);
    }

    void floorToLed_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << 5.0f << 5;
        QTest::newRow("fraction") << 2.9f << 2;
        QTest::newRow("negative fraction") << -0.25f << -1;
        QTest::newRow("huge") << 1.0e20f << std::numeric_limits<int>::max();
    }

    void floorToLed() {
        QFETCH(float, value);
        QFETCH(int, expected);
        QCOMPARE(glyphforge::floorToLed(value), expected);
    }

    void hintText_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 3.0f << 4.0f << "Spalte=3   Zeile=4";
        QTest::newRow("off grid") << -1.0f << 12.0f << "Spalte=-1   Zeile=12";
        QTest::newRow("negative zero") << -0.0f << 0.0f << "Spalte=0   Zeile=0";
        QTest::newRow("fraction") << 2.5f << 0.125f << "Spalte=2.5   Zeile=0.125";
        QTest::newRow("seven digits") << 1234567.0f << 7.0f << "Spalte=1234567   Zeile=7";
    }

    void hintText() {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QString, expected);
        QCOMPARE(glyphforge::hintText(x, y), expected);
    }

    void singleTextUsesTheUsersDecimalSeparator() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = glyphforge::singleText(2.5f);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, QStringLiteral("2,5"));
    }

    void charInfoText_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "0 (h00)";
        QTest::newRow("10") << 10 << "10 (h0A)";
        QTest::newRow("65") << 65 << "65 (h41)";
        QTest::newRow("255") << 255 << "255 (hFF)";
    }

    void charInfoText() {
        QFETCH(int, code);
        QFETCH(QString, expected);
        QCOMPARE(glyphforge::charInfoText(code), expected);
    }

    void charText_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A") << 65 << "A";
        QTest::newRow("euro") << 128 << "€";
        QTest::newRow("low quote") << 0x84 << "„";
        QTest::newRow("a umlaut") << 228 << "ä";
        QTest::newRow("y diaeresis") << 255 << "ÿ";
    }

    void charText() {
        QFETCH(int, code);
        QFETCH(QString, expected);
        QCOMPARE(glyphforge::charText(code), expected);
    }

    void keyAsciiCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected"); // -1: no code
        QTest::newRow("a") << "a" << 97;
        QTest::newRow("A") << "A" << 65;
        QTest::newRow("space") << " " << 32;
        QTest::newRow("ä") << "ä" << 228;
        QTest::newRow("€") << "€" << 128;
        QTest::newRow("enter") << "\r" << 13;
        QTest::newRow("no text") << "" << -1;
        QTest::newRow("not in the code page") << "Ω" << -1;
        QTest::newRow("outside the plane") << QString::fromUcs4(U"\U0001F600") << -1;
        QTest::newRow("two characters") << "ab" << -1;
    }

    void keyAsciiCode() {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        QCOMPARE(glyphforge::keyAsciiCode(typed).value_or(-1), expected);
    }

    void testLine_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << QString(20, QLatin1Char(' '));
        QTest::newRow("short") << "Abc"
                               << "Abc                 ";
        QTest::newRow("exactly 20") << "ABCDEFGHIJKLMNOPQRST"
                                    << "ABCDEFGHIJKLMNOPQRST";
        QTest::newRow("21") << "ABCDEFGHIJKLMNOPQRSTU"
                            << "ABCDEFGHIJKLMNOPQRST";
        // Twenty characters as the widget prints them, not twenty UTF-16 units.
        QTest::newRow("emoji count once")
            << QString::fromUcs4(U"\U0001F600\U0001F600ABCDEFGHIJKLMNOPQRSTU")
            << "??ABCDEFGHIJKLMNOPQR";
        QTest::newRow("decomposed umlauts are one each")
            << QString::fromUcs4(U"u\u0308u\u0308u\u0308ABCDEFGHIJKLMNOPQ")
            << "üüüABCDEFGHIJKLMNOPQ";
    }

    void testLine() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(glyphforge::testLine(input), expected);
    }
};

QTEST_MAIN(TestGlyphforgeLogic)
#include "test_glyphforge_logic.moc"
