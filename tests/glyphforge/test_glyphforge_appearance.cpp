// The colour and shape menus and the About item.
#include "glyphforge/color_schemes.h"
#include "glyphforge_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>

using namespace fixture;
using glyphforge::ColorScheme;

namespace {

ColorScheme colorsOf(const usrGlimmra* w) {
    return {w->LedHighBackColor(), w->LedHighBorderColor(), w->LedLoBackColor(),
            w->LedLoBorderColor()};
}

bool operator==(const ColorScheme& a, const ColorScheme& b) {
    return a.ledHighBack == b.ledHighBack && a.ledHighBorder == b.ledHighBorder &&
           a.ledLoBack == b.ledLoBack && a.ledLoBorder == b.ledLoBorder;
}

struct ScratchLook {
    ColorScheme colors;
    platform::Color back;
    int shape;
    int appearance;
    bool operator==(const ScratchLook& o) const {
        return colors == o.colors && back == o.back && shape == o.shape &&
               appearance == o.appearance;
    }
};

ScratchLook lookOf(const usrGlimmra* w) {
    return {colorsOf(w), w->BackColor(), w->Shape(), w->Appearance()};
}

QAction* colorItem(glyphforge::frmMain& w, const QString& name) {
    if (name == "Rot")
        return w.mColorRed;
    if (name == "Grün")
        return w.mColorGreen;
    if (name == "Gelb")
        return w.mColorYellow;
    return w.mColorBlue;
}

int checkedCount(std::initializer_list<QAction*> items) {
    int n = 0;
    for (QAction* a : items) {
        n += a->isChecked() ? 1 : 0;
    }
    return n;
}

} // namespace

class TestGlyphforgeAppearance : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheDesignMarksAndDefaults() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        QVERIFY(w.mColorRed->isChecked());
        QCOMPARE(checkedCount({w.mColorRed, w.mColorGreen, w.mColorYellow, w.mColorBlue}), 1);
        QVERIFY(w.mGlimmraShape2->isChecked());
        QVERIFY(!w.mGlimmraShape1->isChecked());
        const usrGlimmra fresh;
        QVERIFY(colorsOf(w.usrGlimmra1) == colorsOf(&fresh));
        QCOMPARE(w.usrGlimmra1->Shape(), fresh.Shape());
        QVERIFY(colorsOf(w.loadedTest()->usrGlimmra1) == colorsOf(&fresh));
    }

    void colorItems_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<int>("scheme");
        using glyphforge::SchemeId;
        QTest::newRow("Grün") << QStringList{"Grün"} << "Grün" << int(SchemeId::Green);
        QTest::newRow("Gelb") << QStringList{"Gelb"} << "Gelb" << int(SchemeId::Yellow);
        QTest::newRow("Blau") << QStringList{"Blau"} << "Blau" << int(SchemeId::Blue);
        QTest::newRow("Rot again") << QStringList{"Rot"} << "Rot" << int(SchemeId::Red);
        QTest::newRow("Blau, Grün")
            << QStringList{"Blau", "Grün"} << "Grün" << int(SchemeId::Green);
        QTest::newRow("Gelb twice")
            << QStringList{"Gelb", "Gelb"} << "Gelb" << int(SchemeId::Yellow);
        QTest::newRow("Grün, Rot") << QStringList{"Grün", "Rot"} << "Rot" << int(SchemeId::Red);
    }

    void colorItems() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, checked);
        QFETCH(int, scheme);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        const ScratchLook scratch = lookOf(w.usrGlimmra2);
        for (const QString& c : clicks) {
            colorItem(w, c)->trigger();
            QCOMPARE(checkedCount({w.mColorRed, w.mColorGreen, w.mColorYellow, w.mColorBlue}), 1);
        }
        QAction* item = colorItem(w, checked);
        QVERIFY(item->isChecked());
        QCOMPARE(w.CheckedColorMenu(), item);
        const ColorScheme& expected = glyphforge::colorScheme(glyphforge::SchemeId(scheme));
        QVERIFY(colorsOf(w.usrGlimmra1) == expected);
        QVERIFY(colorsOf(w.loadedTest()->usrGlimmra1) == expected);
        QVERIFY(lookOf(w.usrGlimmra2) == scratch);
        // The shape marks are another matter.
        QVERIFY(w.mGlimmraShape2->isChecked());
    }

    void schemeValues() {
        // A lit LED the full colour with a pale rim, an unlit one a dark shade, black rim.
        using glyphforge::SchemeId;
        QCOMPARE(glyphforge::colorScheme(SchemeId::Red).ledHighBack, 0x0000FFu);
        QCOMPARE(glyphforge::colorScheme(SchemeId::Green).ledHighBorder, 0xC0FFC0u);
        QCOMPARE(glyphforge::colorScheme(SchemeId::Yellow).ledLoBack, 0x004040u);
        QCOMPARE(glyphforge::colorScheme(SchemeId::Blue).ledHighBack, 0xFF0000u);
        QCOMPARE(glyphforge::colorScheme(SchemeId::Blue).ledLoBack, 0x400000u);
        for (const ColorScheme& s : glyphforge::colorSchemes) {
            QCOMPARE(s.ledLoBorder, 0u);
        }
    }

    void shapeItems_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("shape");
        QTest::newRow("Rechteck") << QStringList{"Rechteck"} << 0;
        QTest::newRow("Oval again") << QStringList{"Oval"} << 2;
        QTest::newRow("Rechteck, Oval") << QStringList{"Rechteck", "Oval"} << 2;
        QTest::newRow("Rechteck twice") << QStringList{"Rechteck", "Rechteck"} << 0;
    }

    void shapeItems() {
        QFETCH(QStringList, clicks);
        QFETCH(int, shape);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        const ScratchLook scratch = lookOf(w.usrGlimmra2);
        for (const QString& c : clicks) {
            (c == "Oval" ? w.mGlimmraShape2 : w.mGlimmraShape1)->trigger();
            QCOMPARE(checkedCount({w.mGlimmraShape1, w.mGlimmraShape2}), 1);
        }
        QCOMPARE(w.mGlimmraShape1->isChecked(), shape == 0);
        QCOMPARE(w.usrGlimmra1->Shape(), shape);
        QCOMPARE(w.loadedTest()->usrGlimmra1->Shape(), shape);
        QVERIFY(lookOf(w.usrGlimmra2) == scratch);
        QVERIFY(w.mColorRed->isChecked());
    }

    void recreatedTestWindowShowsTheDefaults() {
        EditorFixture f;
        writeFile("QXCharSet.txt", fileWithDotForA());
        glyphforge::frmMain& w = f.open();
        w.show();
        w.mColorGreen->trigger();
        w.mGlimmraShape1->trigger();
        w.mCharsetTest->trigger();
        glyphforge::frmTest* first = w.loadedTest();
        first->txtInput->setText("geändert");
        QVERIFY(first->close());
        QVERIFY(!w.loadedTest());

        w.mCharsetTest->trigger();
        glyphforge::frmTest* test = w.loadedTest();
        QVERIFY(test);
        QVERIFY(test->isVisible());
        const usrGlimmra fresh;
        QVERIFY(colorsOf(test->usrGlimmra1) == colorsOf(&fresh));
        QCOMPARE(test->usrGlimmra1->Shape(), fresh.Shape());
        // Not the file's glyphs: a new widget's set.
        QCOMPARE(test->usrGlimmra1->GetCharset(), glimmra::Charset::builtin());
        QCOMPARE(test->txtInput->text(), glyphforge::frmTest::initialText);
        // The menu still marks the earlier choice.
        QVERIFY(w.mColorGreen->isChecked());
        QVERIFY(w.mGlimmraShape1->isChecked());
        QCOMPARE(w.usrGlimmra1->Shape(), 0);

        // The next choice reaches the new window.
        w.mColorBlue->trigger();
        QVERIFY(colorsOf(test->usrGlimmra1) == glyphforge::colorScheme(glyphforge::SchemeId::Blue));
    }

    void aboutOpensTheDialog() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        bool shown = false;
        f.dialogs.whileAboutOpen = [&] { shown = true; };
        w.mHelpAbout->trigger();
        QVERIFY(shown);
        QCOMPARE(f.dialogs.count(testsupport::ScriptedDialogs::Kind::About), 1);
    }
};

QTEST_MAIN(TestGlyphforgeAppearance)
#include "test_glyphforge_appearance.moc"
