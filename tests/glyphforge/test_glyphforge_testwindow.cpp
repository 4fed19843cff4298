// The test window: its line, its layout and the glyphs the editor stores into it.
#include "glyphforge/glyph_logic.h"
#include "glyphforge_fixture.h"
#include "platform/text_fit.h"
#include "platform/twips.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {

// The glyph a cell of the line shows.
glimmra::Glyph cellGlyph(const usrGlimmra* w, int cell) {
    glimmra::Glyph g{};
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 8; ++y) {
            if (w->GetLed(cell * 6 + x, y)) {
                g[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1u << y);
            }
        }
    }
    return g;
}

constexpr glimmra::Glyph solid{255, 255, 255, 255, 255, 255};
constexpr glimmra::Glyph mark{0x81, 0x42, 0x24, 0x18, 0x24, 0x42};

void defineSolidSpace(usrGlimmra* w) {
    w->DefineChar(32, 255, 255, 255, 255, 255, 255);
}

} // namespace

class TestGlyphforgeTestWindow : public QObject {
    Q_OBJECT

private slots:
    // The programs' own font, which the design sizes are made for.
    void initTestCase() { QApplication::setFont(platform::designFont()); }
    void design() {
        glyphforge::frmTest t;
        QCOMPARE(t.windowTitle(), QStringLiteral("QX-Glimmra Test"));
        QCOMPARE(t.usrGlimmra1->Columns(), 120);
        QCOMPARE(t.usrGlimmra1->Rows(), 8);
        QCOMPARE(t.usrGlimmra1->BackColor(), 0x404040u);
        QCOMPARE(t.initialText.size(), 20);
        QCOMPARE(t.txtInput->text(), t.initialText);
        QCOMPARE(t.size(), QSize(540, 84));
    }

    void emptyInputPrintsTwentySpaces() {
        glyphforge::frmTest t;
        defineSolidSpace(t.usrGlimmra1);
        t.txtInput->clear();
        for (int cell = 0; cell < 20; ++cell) {
            QCOMPARE(cellGlyph(t.usrGlimmra1, cell), solid);
        }
    }

    void shorterInputBlanksTheFreedCells() {
        glyphforge::frmTest t;
        defineSolidSpace(t.usrGlimmra1);
        t.usrGlimmra1->DefineChar('X', 0, 0, 0, 0, 0, 0);
        t.txtInput->setText(QString(20, QLatin1Char('X')));
        QCOMPARE(cellGlyph(t.usrGlimmra1, 19), glimmra::Glyph{});
        QTest::keyClick(t.txtInput, Qt::Key_End);
        QTest::keyClick(t.txtInput, Qt::Key_Backspace);
        QTest::keyClick(t.txtInput, Qt::Key_Backspace);
        QCOMPARE(cellGlyph(t.usrGlimmra1, 17), glimmra::Glyph{});
        QCOMPARE(cellGlyph(t.usrGlimmra1, 18), solid);
        QCOMPARE(cellGlyph(t.usrGlimmra1, 19), solid);
    }

    void twentyFirstCharacterChangesNothing() {
        glyphforge::frmTest t;
        t.txtInput->setText("ABCDEFGHIJKLMNOPQRST");
        QList<bool> before;
        for (int x = 0; x < 120; ++x) {
            for (int y = 0; y < 8; ++y) {
                before << t.usrGlimmra1->GetLed(x, y);
            }
        }
        QTest::keyClick(t.txtInput, Qt::Key_End);
        QTest::keyClicks(t.txtInput, "W");
        QCOMPARE(t.txtInput->text().size(), 21);
        QList<bool> after;
        for (int x = 0; x < 120; ++x) {
            for (int y = 0; y < 8; ++y) {
                after << t.usrGlimmra1->GetLed(x, y);
            }
        }
        QCOMPARE(after, before);
        QCOMPARE(cellGlyph(t.usrGlimmra1, 19), glimmra::Charset::builtin().glyph('T'));
    }

    void showingPrintsTheLine() {
        glyphforge::frmTest t;
        t.usrGlimmra1->SetAllLeds(true);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QCOMPARE(cellGlyph(t.usrGlimmra1, 0), glimmra::Charset::builtin().glyph('H'));
        QCOMPARE(cellGlyph(t.usrGlimmra1, 5), glimmra::Charset::builtin().glyph(' '));
    }

    void storedGlyphShowsAtOnce_data() {
        QTest::addColumn<bool>("visible");
        QTest::newRow("hidden") << false;
        QTest::newRow("visible") << true;
    }

    void storedGlyphShowsAtOnce() {
        QFETCH(bool, visible);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        if (visible) {
            w.show();
            w.mCharsetTest->trigger();
        }
        glyphforge::frmTest* t = w.loadedTest();
        t->txtInput->setText("xAx");
        QCOMPARE(t->isVisible(), visible);
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 8; ++y) {
                w.usrGlimmra1->SetLed(x, y, (mark[static_cast<std::size_t>(x)] >> y) & 1);
            }
        }
        QTest::mouseClick(w.cmdChange, Qt::LeftButton);
        QCOMPARE(cellGlyph(t->usrGlimmra1, 1), mark);
        QCOMPARE(cellGlyph(t->usrGlimmra1, 0), glimmra::Charset::builtin().glyph('x'));
        QCOMPARE(t->isVisible(), visible);
    }

    void closeBoxUnloadsTheWindow() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.show();
        w.mCharsetTest->trigger();
        QPointer<glyphforge::frmTest> first = w.loadedTest();
        QVERIFY(first->close());
        QVERIFY(!w.loadedTest());
        QTRY_VERIFY(first.isNull());
        // "Ändern" creates it afresh, hidden, with one stored glyph.
        w.usrGlimmra1->SetAllLeds(true);
        QTest::mouseClick(w.cmdChange, Qt::LeftButton);
        glyphforge::frmTest* second = w.loadedTest();
        QVERIFY(second);
        QVERIFY(!second->isVisible());
        QCOMPARE(second->usrGlimmra1->GetChar(65), solid);
        QCOMPARE(second->usrGlimmra1->GetChar(66), glimmra::Charset::builtin().glyph(66));
    }

    void layout_data() {
        // Outer sizes in twips. A pixel is 15 twips, so the smallest height, 1500, comes
        // out as the next whole pixel, 1505.
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("design") << QSize(8200, 1760) << QSize(8200, 1760);
        QTest::newRow("too small") << QSize(600, 600) << QSize(2500, 1505);
        QTest::newRow("too narrow") << QSize(1000, 3020) << QSize(2500, 3020);
        QTest::newRow("too low") << QSize(9100, 900) << QSize(9100, 1505);
        QTest::newRow("large") << QSize(15100, 6005) << QSize(15100, 6005);
    }

    void layout() {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        glyphforge::frmTest t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        platform::setOuterSizeTwips(&t, requested.width(), requested.height());
        QTRY_COMPARE(platform::outerWidthTwips(&t), double(expected.width()));
        QTRY_COMPARE(platform::outerHeightTwips(&t), double(expected.height()));
        const int w = expected.width(), h = expected.height();
        QCOMPARE(t.usrGlimmra1->Left(), 0.0);
        QCOMPARE(t.usrGlimmra1->Top(), 0.0);
        QCOMPARE(t.usrGlimmra1->Width(), double(w - 100));
        QCOMPARE(t.usrGlimmra1->Height(), double(h - 1000));
        QCOMPARE(t.usrGlimmra1->height(), platform::toPixels(h - 1000));
        QCOMPARE(t.txtInput->width(), platform::toPixels(2235));
        QCOMPARE(t.txtInput->y(), platform::toPixels(h - 900));
        QCOMPARE(t.txtInput->x(), platform::toPixels((w - 2235 - 100) / 2.0));
    }

    // A size that arrives while the window is minimised is laid out on restore.
    void restoringLaysOutTheSizeGotWhileMinimised() {
        glyphforge::frmTest t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        const QSize before = t.usrGlimmra1->size();
        t.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(t.isMinimized());
        platform::setOuterSizeTwips(&t, 12100, 3500);
        QCoreApplication::processEvents();
        QCOMPARE(t.usrGlimmra1->size(), before);
        t.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(t.usrGlimmra1->Width(), 12000.0);
        QCOMPARE(t.usrGlimmra1->Height(), 2500.0);
        QCOMPARE(t.txtInput->y(), platform::toPixels(3500 - 900));
        QCOMPARE(t.txtInput->x(), platform::toPixels((12100 - 2235 - 100) / 2.0));
    }
};

QTEST_MAIN(TestGlyphforgeTestWindow)
#include "test_glyphforge_testwindow.moc"
