// The LED widget's model: text placement, glyphs, LEDs, colours, moves and mouse events.
#include <Glimmra/usrGlimmra.h>
#include "platform/codepage.h"
#include "platform/twips.h"

#include <QSignalSpy>
#include <QtTest>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// A cell's expected LED at glyph column gc, row gr.
bool glyphBit(const usrGlimmra& w, int code, int gc, int gr) {
    return (w.GetChar(code)[static_cast<std::size_t>(gc)] >> gr) & 1;
}

// The LED pattern as text, one line per row, so a failure shows the picture.
QString picture(const usrGlimmra& w) {
    QString out;
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            out += w.GetLed(x, y) ? u'#' : u'.';
        }
        out += u'\n';
    }
    return out;
}

// What PrintText must leave: each character's cell at its expected place, clipped.
struct Cell {
    int x;
    int y;
    QChar ch;
};

QString expectedPicture(int columns, int rows, const QList<Cell>& cells, const usrGlimmra& font) {
    QVector<QString> grid(rows, QString(columns, u'.'));
    for (const Cell& c : cells) {
        const int code = platform::unicodeToCp1252(c.ch.unicode()).value_or('?');
        for (int gc = 0; gc < 6; ++gc) {
            for (int gr = 0; gr < 8; ++gr) {
                const int x = c.x + gc;
                const int y = c.y + gr;
                if (x >= 0 && y >= 0 && x < columns && y < rows) {
                    grid[y][x] = glyphBit(font, code, gc, gr) ? u'#' : u'.';
                }
            }
        }
    }
    QString out;
    for (const QString& line : grid) {
        out += line + u'\n';
    }
    return out;
}

} // namespace

class TestWidget : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void designKeys();
    void printTextPlacement_data();
    void printTextPlacement();
    void printTextReplacesEveryLedOfItsCells();
    void emptyTextDrawsNothing();
    void longTextFarOffTheGrid();
    void doubleAndInvertedCells_data();
    void doubleAndInvertedCells();
    void defineAndPrintChar_data();
    void defineAndPrintChar();
    void ledsAndToggle();
    void ownColours();
    void visibility();
    void clearDropsStateButKeepsVisibility();
    void moves_data();
    void moves();
    void rowsChangeKeepsLedsInside();
    void offGridCallsNeverFail_data();
    void offGridCallsNeverFail();
    void extremeSizesAndTexts();
    void codesOutsideTheSetDoNothing_data();
    void codesOutsideTheSetDoNothing();
    void positionsThatAreNotNumbers_data();
    void positionsThatAreNotNumbers();
    void twipsPlacement();
    void mouseEvents();
    void mousePointer();
    void pointerHitsTheLedDrawnUnderIt();
};

void TestWidget::defaults() {
    usrGlimmra w;
    QCOMPARE(w.Columns(), 6);
    QCOMPARE(w.Rows(), 8);
    QCOMPARE(w.Shape(), 2);
    QCOMPARE(w.LedHighBackColor(), 0x0000FFu);
    QCOMPARE(w.LedHighBorderColor(), 0xC0C0FFu);
    QCOMPARE(w.LedLoBackColor(), 0x000040u);
    QCOMPARE(w.LedLoBorderColor(), 0x000000u);
    QCOMPARE(w.BackColor(), 0x000000u);
    QCOMPARE(w.BorderStyle(), 1);
    QCOMPARE(w.DrawWidth(), 1);
    QVERIFY(!w.DoubleWidth() && !w.DoubleHeight() && !w.Inverted());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) {
            QVERIFY(!w.GetLed(x, y));
            QVERIFY(w.GetLedVisible(x, y));
        }
    }
}

void TestWidget::designKeys() {
    usrGlimmra w;
    w.ApplyDesign({{"columns", 60},
                   {"rows", 15},
                   {"backcolor", 0x404040},
                   {"LedHighBorderColor", 8421631},
                   {"ledlobordercolor", 64},
                   {"appearance", 1},
                   {"borderstyle", 0},
                   {"drawwidth", 3},
                   {"shape", 1},
                   {"mousepointer", 2},
                   {"nosuchkey", 5}});
    QCOMPARE(w.Columns(), 60);
    QCOMPARE(w.Rows(), 15);
    QCOMPARE(w.BackColor(), 0x404040u);
    QCOMPARE(w.LedHighBorderColor(), 0x8080FFu);
    QCOMPARE(w.LedLoBorderColor(), 0x000040u);
    QCOMPARE(w.Appearance(), 1);
    QCOMPARE(w.BorderStyle(), 0);
    QCOMPARE(w.DrawWidth(), 3);
    QCOMPARE(w.Shape(), 1);
    QCOMPARE(w.MousePointer(), 2);
}

void TestWidget::printTextPlacement_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Cell>>("cells");

    auto run = [](int x, int y, const QString& t) {
        QList<Cell> cells;
        for (int i = 0; i < t.size(); ++i) {
            cells.append({x + 6 * i, y, t[i]});
        }
        return cells;
    };
    // The clock's title: ten cells fill line 1, the rest goes on at column 0, row 8.
    QList<Cell> title = run(0, 0, QStringLiteral("QX-LED-Uhr"));
    title += run(0, 8, QStringLiteral("  v 1.00"));
    QTest::newRow("60x15 title wraps") << 60 << 15 << 0 << 0 << "QX-LED-Uhr  v 1.00" << title;
    QTest::newRow("60x15 time on line 2")
        << 60 << 15 << 6 << 8 << "09:05:03" << run(6, 8, QStringLiteral("09:05:03"));
    QTest::newRow("60x15 date fills line 1")
        << 60 << 15 << 0 << 0 << "01.03.2006" << run(0, 0, QStringLiteral("01.03.2006"));
    QList<Cell> hint = run(0, 0, QStringLiteral("  Press   "));
    hint += run(0, 8, QStringLiteral("  F1-F7  "));
    QTest::newRow("60x15 hint") << 60 << 15 << 0 << 0 << "  Press     F1-F7  " << hint;
    // A cell that starts on the grid but runs past the last column is clipped, and the
    // next one, which would start right of it, wraps.
    QList<Cell> partial = {{55, 0, u'A'}, {0, 8, u'B'}};
    QTest::newRow("60x15 clipped then wrapped") << 60 << 15 << 55 << 0 << "AB" << partial;
    QTest::newRow("48x7 clock") << 48 << 7 << 0 << 0 << "12:34:56"
                                << run(0, 0, QStringLiteral("12:34:56"));
    QTest::newRow("48x7 rolled up by 3")
        << 48 << 7 << 12 << -3 << "4" << QList<Cell>{{12, -3, u'4'}};
    QTest::newRow("48x7 rolling in from below")
        << 48 << 7 << 42 << 5 << "9" << QList<Cell>{{42, 5, u'9'}};
    QTest::newRow("48x7 banner entering at 47")
        << 48 << 7 << 47 << 0 << "Press" << QList<Cell>{{47, 0, u'P'}};
    QTest::newRow("48x7 banner leaving at -20")
        << 48 << 7 << -20 << 0 << "Press F1" << run(-20, 0, QStringLiteral("Press F1"));
    QTest::newRow("120x7 at 120 shows nothing")
        << 120 << 7 << 120 << 0 << "QX-Glimmra" << QList<Cell>{};
    QTest::newRow("120x7 at 119 one column")
        << 120 << 7 << 119 << 0 << "QX" << QList<Cell>{{119, 0, u'Q'}};
    QTest::newRow("120x7 at -131 last column of 22")
        << 120 << 7 << -131 << 0 << "QX-Glimmra-Laufschrift" << QList<Cell>{{-5, 0, u't'}};
    QTest::newRow("6x8 one cell") << 6 << 8 << 0 << 0 << "Ä" << QList<Cell>{{0, 0, u'Ä'}};
    QTest::newRow("6x8 second char wraps below the grid")
        << 6 << 8 << 0 << 0 << "€x" << QList<Cell>{{0, 0, u'€'}};
    QTest::newRow("emoji is one cell") << 24 << 8 << 0 << 0 << QString::fromUcs4(U"A\U0001F600B")
                                       << QList<Cell>{{0, 0, u'A'}, {6, 0, u'?'}, {12, 0, u'B'}};
    QTest::newRow("decomposed umlaut is one cell")
        << 24 << 8 << 0 << 0 << QString::fromUcs4(U"u\u0308x")
        << QList<Cell>{{0, 0, u'ü'}, {6, 0, u'x'}};
    QTest::newRow("left of the grid counts characters, not units")
        << 12 << 8 << -12 << 0 << QString::fromUcs4(U"\U0001F600a\u0308BC")
        << QList<Cell>{{0, 0, u'B'}, {6, 0, u'C'}};
    QTest::newRow("undefined code keeps its glyph")
        << 6 << 8 << 0 << 0 << QStringLiteral("\u0081") << QList<Cell>{{0, 0, QChar(0x81)}};
    QTest::newRow("negative y lines above are skipped")
        << 12 << 8 << 0 << -16 << "abcdefXY"
        << QList<Cell>{{0, 0, u'e'}, {6, 0, u'f'}, {0, 8, u'X'}};
}

void TestWidget::printTextPlacement() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, text);
    QFETCH(QList<Cell>, cells);
    usrGlimmra w;
    w.SetColumns(columns);
    w.SetRows(rows);
    w.PrintText(x, y, text);
    QCOMPARE(picture(w), expectedPicture(columns, rows, cells, w));
}

void TestWidget::printTextReplacesEveryLedOfItsCells() {
    usrGlimmra w;
    w.SetColumns(60);
    w.SetRows(15);
    w.SetAllLeds(true);
    w.PrintText(6, 8, QStringLiteral("        "));
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool insideText = x >= 6 && x < 54 && y >= 8;
            QCOMPARE(w.GetLed(x, y), !insideText);
        }
    }
}

void TestWidget::emptyTextDrawsNothing() {
    usrGlimmra w;
    w.SetLed(0, 0, true);
    w.PrintText(0, 0, QString());
    QVERIFY(w.GetLed(0, 0));
}

void TestWidget::longTextFarOffTheGrid() {
    // The ticker's long texts: only the cells that touch the grid are drawn.
    usrGlimmra w;
    w.SetColumns(120);
    w.SetRows(7);
    QString text;
    for (int i = 0; i < 5461; ++i) {
        text += QChar(u'A' + i % 26);
    }
    const int x = -6 * 5000 - 3;
    w.PrintText(x, 0, text);
    QList<Cell> cells;
    for (int i = 5000; i < 5461; ++i) {
        const int cx = x + 6 * i;
        if (cx < 120) {
            cells.append({cx, 0, text[i]});
        }
    }
    QCOMPARE(picture(w), expectedPicture(120, 7, cells, w));
}

void TestWidget::doubleAndInvertedCells_data() {
    QTest::addColumn<bool>("doubleWidth");
    QTest::addColumn<bool>("doubleHeight");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("double width") << true << false << false;
    QTest::newRow("double height") << false << true << false;
    QTest::newRow("both") << true << true << false;
    QTest::newRow("inverted") << false << false << true;
    QTest::newRow("double inverted") << true << true << true;
}

void TestWidget::doubleAndInvertedCells() {
    QFETCH(bool, doubleWidth);
    QFETCH(bool, doubleHeight);
    QFETCH(bool, inverted);
    usrGlimmra w;
    w.SetColumns(30);
    w.SetRows(20);
    w.SetDoubleWidth(doubleWidth);
    w.SetDoubleHeight(doubleHeight);
    w.SetInverted(inverted);
    w.PrintText(1, 2, QStringLiteral("AB"));
    const int sx = doubleWidth ? 2 : 1;
    const int sy = doubleHeight ? 2 : 1;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int cx = x - 1;
            const int cy = y - 2;
            const int cell = cx >= 0 ? cx / (6 * sx) : -1;
            bool expected = false;
            if (cx >= 0 && cy >= 0 && cy < 8 * sy && cell < 2) {
                const int gc = (cx % (6 * sx)) / sx;
                const int gr = cy / sy;
                expected = glyphBit(w, cell == 0 ? 'A' : 'B', gc, gr) != inverted;
            }
            QVERIFY2(w.GetLed(x, y) == expected,
                     qPrintable(QStringLiteral("LED %1,%2").arg(x).arg(y)));
        }
    }
}

void TestWidget::defineAndPrintChar_data() {
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("top left") << QList<int>{1, 0, 0, 0, 0, 0}
                              << "#.....\n......\n......\n......\n......\n......\n......\n......\n";
    QTest::newRow("bottom row")
        << QList<int>{128, 128, 128, 128, 128, 128}
        << "......\n......\n......\n......\n......\n......\n......\n######\n";
    QTest::newRow("right column")
        << QList<int>{0, 0, 0, 0, 0, 255}
        << ".....#\n.....#\n.....#\n.....#\n.....#\n.....#\n.....#\n.....#\n";
    QTest::newRow("empty") << QList<int>{0, 0, 0, 0, 0, 0}
                           << "......\n......\n......\n......\n......\n......\n......\n......\n";
    QTest::newRow("full") << QList<int>{255, 255, 255, 255, 255, 255}
                          << "######\n######\n######\n######\n######\n######\n######\n######\n";
}

void TestWidget::defineAndPrintChar() {
    QFETCH(QList<int>, bytes);
    QFETCH(QString, expected);
    usrGlimmra w;
    w.SetAllLeds(true);
    w.DefineChar(200, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
    // Only the defined code changes.
    QCOMPARE(w.GetChar(201), glimmra::Charset::builtin().glyph(201));
    w.SetAllLeds(!expected.contains(u'.'));
    w.PrintChar(0, 0, 200);
    QCOMPARE(picture(w), expected);
    // A different widget keeps its own set.
    usrGlimmra other;
    QCOMPARE(other.GetChar(200), glimmra::Charset::builtin().glyph(200));
}

void TestWidget::ledsAndToggle() {
    usrGlimmra w;
    w.SetLed(2, 3, true);
    QVERIFY(w.GetLed(2, 3));
    QCOMPARE(w.ToggleLed(2, 3), false);
    QVERIFY(!w.GetLed(2, 3));
    QCOMPARE(w.ToggleLed(2, 3), true);
    w.SetAllLeds(true);
    QCOMPARE(picture(w).count(u'#'), 48);
    w.SetAllLeds(false);
    QCOMPARE(picture(w).count(u'#'), 0);
}

void TestWidget::ownColours() {
    usrGlimmra w;
    QCOMPARE(w.GetLedBackColor(1, 1), w.LedLoBackColor());
    w.SetLedBackColor(1, 1, 0x123456);
    w.SetLedBorderColor(1, 1, 0x654321);
    QCOMPARE(w.GetLedBackColor(1, 1), 0x123456u);
    QCOMPARE(w.GetLedBorderColor(1, 1), 0x654321u);
    // Lighting an LED keeps its own colours for when it goes out again.
    w.SetLed(1, 1, true);
    w.SetLed(1, 1, false);
    QCOMPARE(w.GetLedBackColor(1, 1), 0x123456u);
}

void TestWidget::visibility() {
    usrGlimmra w;
    w.SetLed(0, 0, true);
    w.SetLedVisible(0, 0, false);
    QVERIFY(!w.GetLedVisible(0, 0));
    QVERIFY(w.GetLed(0, 0)); // a hidden LED keeps its state
    w.SetLedVisible(0, 0, true);
    QVERIFY(w.GetLedVisible(0, 0));
}

void TestWidget::clearDropsStateButKeepsVisibility() {
    usrGlimmra w;
    w.SetAllLeds(true);
    w.SetLedBackColor(3, 3, 0xABCDEF);
    w.SetLedVisible(4, 4, false);
    w.Clear();
    QCOMPARE(picture(w).count(u'#'), 0);
    QCOMPARE(w.GetLedBackColor(3, 3), w.LedLoBackColor());
    QVERIFY(!w.GetLedVisible(4, 4));
}

void TestWidget::moves_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QPoint>("litTo");    // where the lit LED at (0, 0) goes; off grid: gone
    QTest::addColumn<QPoint>("colourTo"); // where the own colour at (5, 7) goes
    QTest::newRow("RotateUp") << "RotateUp" << QPoint(0, 7) << QPoint(5, 6);
    QTest::newRow("RotateDown") << "RotateDown" << QPoint(0, 1) << QPoint(5, 0);
    QTest::newRow("RotateLeft") << "RotateLeft" << QPoint(5, 0) << QPoint(4, 7);
    QTest::newRow("RotateRight") << "RotateRight" << QPoint(1, 0) << QPoint(0, 7);
    QTest::newRow("MoveUp") << "MoveUp" << QPoint(-1, -1) << QPoint(5, 6);
    QTest::newRow("MoveDown") << "MoveDown" << QPoint(0, 1) << QPoint(-1, -1);
    QTest::newRow("MoveLeft") << "MoveLeft" << QPoint(-1, -1) << QPoint(4, 7);
    QTest::newRow("MoveRight") << "MoveRight" << QPoint(1, 0) << QPoint(-1, -1);
}

void TestWidget::moves() {
    QFETCH(QString, method);
    QFETCH(QPoint, litTo);
    QFETCH(QPoint, colourTo);
    usrGlimmra w;
    w.SetLed(0, 0, true);
    w.SetLedBackColor(5, 7, 0x00AA00);
    w.SetLedBorderColor(5, 7, 0x0000AA);
    w.SetLedVisible(2, 2, false);
    QVERIFY(QMetaObject::invokeMethod(&w, [&] {
        if (method == "RotateUp")
            w.RotateUp();
        else if (method == "RotateDown")
            w.RotateDown();
        else if (method == "RotateLeft")
            w.RotateLeft();
        else if (method == "RotateRight")
            w.RotateRight();
        else if (method == "MoveUp")
            w.MoveUp();
        else if (method == "MoveDown")
            w.MoveDown();
        else if (method == "MoveLeft")
            w.MoveLeft();
        else if (method == "MoveRight")
            w.MoveRight();
    }));
    int lit = 0;
    int coloured = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (w.GetLed(x, y)) {
                ++lit;
                QCOMPARE(QPoint(x, y), litTo);
            }
            if (w.GetLedBackColor(x, y) == 0x00AA00u) {
                ++coloured;
                QCOMPARE(QPoint(x, y), colourTo);
                QCOMPARE(w.GetLedBorderColor(x, y), 0x0000AAu);
            } else {
                // Freed and untouched places have no own colours.
                QCOMPARE(w.GetLedBackColor(x, y), w.LedLoBackColor());
                QCOMPARE(w.GetLedBorderColor(x, y), w.LedLoBorderColor());
            }
        }
    }
    QCOMPARE(lit, litTo.x() < 0 ? 0 : 1);
    QCOMPARE(coloured, colourTo.x() < 0 ? 0 : 1);
    QVERIFY(!w.GetLedVisible(2, 2)); // visibility stays with the place
}

void TestWidget::rowsChangeKeepsLedsInside() {
    usrGlimmra w;
    w.SetColumns(10);
    w.SetRows(7);
    w.SetLed(9, 6, true);
    w.SetLed(3, 2, true);
    w.SetRows(14);
    QCOMPARE(w.Rows(), 14);
    QVERIFY(w.GetLed(9, 6));
    QVERIFY(w.GetLed(3, 2));
    QVERIFY(!w.GetLed(9, 13));
    w.SetRows(3);
    QVERIFY(w.GetLed(3, 2));
    QVERIFY(!w.GetLed(9, 6));
    w.SetRows(7);
    QVERIFY(!w.GetLed(9, 6)); // what left the grid is gone
}

void TestWidget::offGridCallsNeverFail_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("left") << -1 << 0;
    QTest::newRow("right") << 6 << 0;
    QTest::newRow("above") << 0 << -1;
    QTest::newRow("below") << 0 << 8;
    QTest::newRow("16-bit limits") << -32768 << 32767;
    QTest::newRow("beyond 16 bits") << 32768 << -32769;
    QTest::newRow("int limits") << INT_MIN << INT_MAX;
    QTest::newRow("int limits swapped") << INT_MAX << INT_MIN;
}

void TestWidget::offGridCallsNeverFail() {
    QFETCH(int, x);
    QFETCH(int, y);
    usrGlimmra w;
    const QString before = picture(w);
    w.SetLed(x, y, true);
    QCOMPARE(w.ToggleLed(x, y), false);
    w.SetLedBackColor(x, y, 0xFFFFFF);
    w.SetLedBorderColor(x, y, 0xFFFFFF);
    w.SetLedVisible(x, y, false);
    QVERIFY(!w.GetLed(x, y));
    QVERIFY(!w.GetLedVisible(x, y));
    QCOMPARE(w.GetLedBackColor(x, y), 0u);
    QCOMPARE(w.GetLedBorderColor(x, y), 0u);
    // A cell that starts just off the grid still reaches into it.
    const bool cellTouches = x > -6 && x < 6 && y > -8 && y < 8;
    if (!cellTouches) {
        w.PrintChar(x, y, 65);
        w.PrintText(x, y, QString(3000, u'#'));
    }
    QCOMPARE(picture(w), before);
    for (int yy = 0; yy < 8; ++yy) {
        for (int xx = 0; xx < 6; ++xx) {
            QVERIFY(w.GetLedVisible(xx, yy));
            QCOMPARE(w.GetLedBackColor(xx, yy), w.LedLoBackColor());
        }
    }
}

void TestWidget::extremeSizesAndTexts() {
    usrGlimmra w;
    for (int n : {0, -5, INT_MIN, INT_MAX, 100000}) {
        w.SetColumns(n);
        w.SetRows(n);
        QVERIFY(w.Columns() >= 1 && w.Columns() <= usrGlimmra::maxDimension);
        QVERIFY(w.Rows() >= 1 && w.Rows() <= usrGlimmra::maxDimension);
    }
    w.SetColumns(6);
    w.SetRows(8);
    for (int code : {-1, 256, INT_MIN, INT_MAX}) {
        w.PrintChar(0, 0, code);
        w.DefineChar(code, 1, 2, 3, 4, 5, 6);
    }
    w.SetShape(-7);
    QVERIFY(w.Shape() >= 0 && w.Shape() <= 3);
    w.SetDrawWidth(-3);
    QVERIFY(w.DrawWidth() >= 1);
    // Characters the code page lacks print as '?'.
    w.PrintText(0, 0, QStringLiteral("\U0001F600"));
    usrGlimmra ref;
    ref.PrintChar(0, 0, '?');
    QCOMPARE(picture(w), picture(ref));
}

void TestWidget::codesOutsideTheSetDoNothing_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("300") << 300;
    QTest::newRow("-212") << -212;
    QTest::newRow("-1") << -1;
    QTest::newRow("256") << 256;
    QTest::newRow("int min") << INT_MIN;
    QTest::newRow("int max") << INT_MAX;
}

void TestWidget::codesOutsideTheSetDoNothing() {
    QFETCH(int, code);
    usrGlimmra w;
    w.DefineChar(code, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
    QVERIFY(w.GetCharset() == glimmra::Charset::builtin());
    QCOMPARE(w.GetChar(code), glimmra::Glyph{});
    w.SetLed(0, 0, true);
    w.SetLed(5, 7, true);
    const QString before = picture(w);
    w.PrintChar(0, 0, code);
    QCOMPARE(picture(w), before);
}

void TestWidget::positionsThatAreNotNumbers_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("x not a number") << nan << 25.0;
    QTest::newRow("y not a number") << 35.0 << nan;
    QTest::newRow("x infinite") << inf << 25.0;
    QTest::newRow("x minus infinite") << -inf << 25.0;
    QTest::newRow("y infinite") << 35.0 << inf;
    QTest::newRow("both") << nan << -inf;
}

void TestWidget::positionsThatAreNotNumbers() {
    QFETCH(double, x);
    QFETCH(double, y);
    usrGlimmra w;
    w.SetColumns(10);
    w.SetRows(5);
    w.SetBorderStyle(0);
    w.resize(100, 50);
    QSignalSpy down(&w, &usrGlimmra::MouseDown);
    QSignalSpy move(&w, &usrGlimmra::MouseMove);
    const QPointF pos(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QMouseEvent drag(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drag);
    for (const QSignalSpy* spy : {&down, &move}) {
        QCOMPARE(spy->size(), 1);
        const float column = spy->at(0).at(2).toFloat();
        const float row = spy->at(0).at(3).toFloat();
        // A finite coordinate keeps its LED; one that is not a number is off the grid,
        // as a whole number.
        QVERIFY(std::isfinite(column) && std::floor(column) == column);
        QVERIFY(std::isfinite(row) && std::floor(row) == row);
        if (std::isfinite(x)) {
            QCOMPARE(column, 3.0f);
        } else {
            QVERIFY(column < 0 || column >= 10);
        }
        if (std::isfinite(y)) {
            QCOMPARE(row, 2.0f);
        } else {
            QVERIFY(row < 0 || row >= 5);
        }
    }
}

void TestWidget::twipsPlacement() {
    QWidget parent;
    usrGlimmra w(&parent);
    w.SetLeft(60);
    w.SetTop(240);
    w.SetWidth(3495);
    w.SetHeight(1335);
    QCOMPARE(w.geometry(), QRect(4, 16, 233, 89));
    QCOMPARE(w.Width(), 3495.0);
    w.SetHeight(200); // 13.3 pixels: the twips read back as set
    QCOMPARE(w.height(), 13);
    QCOMPARE(w.Height(), 200.0);
    w.resize(100, 20);
    QCOMPARE(w.Height(), 300.0);
    w.SetWidth(-200);
    QCOMPARE(w.width(), 0);
    w.SetWidth(1e12); // the widget sets no limit of its own
    QCOMPARE(w.width(), platform::toPixels(1e12));
}

void TestWidget::mouseEvents() {
    usrGlimmra w;
    w.SetColumns(10);
    w.SetRows(5);
    w.SetBorderStyle(0);
    w.resize(100, 50);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy down(&w, &usrGlimmra::MouseDown);
    QSignalSpy move(&w, &usrGlimmra::MouseMove);
    QSignalSpy up(&w, &usrGlimmra::MouseUp);

    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(35, 25));
    QCOMPARE(down.size(), 1);
    QCOMPARE(down[0], (QVariantList{1, 0, 3.0f, 2.0f}));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(35, 25));
    QCOMPARE(up[0], (QVariantList{1, 0, 3.0f, 2.0f}));

    QTest::mousePress(&w, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(99, 0));
    QCOMPARE(down[1], (QVariantList{2, 3, 9.0f, 0.0f}));
    QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, QPoint(99, 0));

    // A drag past the edge reports positions off the grid, rounded down.
    QMouseEvent drag(QEvent::MouseMove, QPointF(-15, 60), w.mapToGlobal(QPointF(-15, 60)),
                     Qt::NoButton, Qt::LeftButton | Qt::MiddleButton, Qt::AltModifier);
    QApplication::sendEvent(&w, &drag);
    QCOMPARE(move.last(), (QVariantList{5, 4, -2.0f, 6.0f}));
}

void TestWidget::mousePointer() {
    QWidget parent;
    usrGlimmra w(&parent);
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));
    w.SetMousePointer(2);
    QCOMPARE(w.cursor().shape(), Qt::CrossCursor);
    QPixmap icon(32, 32);
    icon.fill(Qt::white);
    w.SetMouseIcon(icon);
    w.SetMousePointer(99);
    QCOMPARE(w.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(w.cursor().pixmap().size(), QSize(32, 32));
    w.SetMousePointer(0);
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));
}

void TestWidget::pointerHitsTheLedDrawnUnderIt() {
    // Cells of 14 or 15 pixels: every pixel of a drawn cell, its first and last
    // included, reports that cell's LED.
    usrGlimmra w;
    w.SetColumns(7);
    w.SetRows(3);
    w.SetBorderStyle(1);
    w.resize(102, 52);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy down(&w, &usrGlimmra::MouseDown);
    for (int x = 0; x < 7; ++x) {
        const QRect cell = w.LedRect(x, 1);
        for (const int px : {cell.left(), cell.right()}) {
            QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(px, cell.top()));
            QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(px, cell.top()));
            QCOMPARE(down.last().at(2).toFloat(), float(x));
            QCOMPARE(down.last().at(3).toFloat(), 1.0f);
        }
    }
}

QTEST_MAIN(TestWidget)
#include "test_widget.moc"
