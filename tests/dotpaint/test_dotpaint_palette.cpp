// The palette: start-up colours, picking the three colours, and the colour label.
#include "window_fixture.h"

#include <QLabel>

using dotpaint_test::Window;

class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void startColours();
    void swatchesOverlapInOrder();
    void paletteUnderPointer_data();
    void paletteUnderPointer();
    void clicks_data();
    void clicks();
    void dragOnlyUpdatesLabel();
    void pickedInnerColourPaintsAndWrites();
};

void TestPalette::startColours() {
    Window w;
    QCOMPARE(w->shBackColor->FillColor(), 0x00FFFF00u);
    QCOMPARE(w->shBorderColor->FillColor(), 0x00400000u);
    QCOMPARE(w->shFrameColor->FillColor(), 0x00E0E0E0u);
    QCOMPARE(w->usrGlimmra1->LedHighBackColor(), 0x00FFFF00u);
    QCOMPARE(w->usrGlimmra1->LedHighBorderColor(), 0x00400000u);
    QCOMPARE(w->lblColorValue->text(), QStringLiteral("000000"));
}

void TestPalette::swatchesOverlapInOrder() {
    // Inner square in front at upper left, border square at lower right behind it,
    // the large background square behind both.
    Window w;
    const QImage image = w->fraColor->grab().toImage();
    auto at = [&](int xTwips, int yTwips) { return image.pixelColor(xTwips / 15, yTwips / 15); };
    QCOMPARE(at(480, 540), QColor(0x00, 0xFF, 0xFF)); // where inner and border overlap
    QCOMPARE(at(690, 750), QColor(0x00, 0x00, 0x40));
    QCOMPARE(at(160, 800), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(at(760, 220), QColor(0xE0, 0xE0, 0xE0));
}

void TestPalette::paletteUnderPointer_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("label");
    QTest::newRow("black") << 0 << 0 << 0x00000000u << QStringLiteral("000000");
    QTest::newRow("blue") << 5 << 0 << 0x00FF0000u << QStringLiteral("FF0000");
    QTest::newRow("green") << 30 << 0 << 0x0000FF00u << QStringLiteral("00FF00");
    QTest::newRow("red") << 0 << 5 << 0x000000FFu << QStringLiteral("0000FF");
    QTest::newRow("white") << 35 << 5 << 0x00FFFFFFu << QStringLiteral("FFFFFF");
}

void TestPalette::paletteUnderPointer() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(quint32, color);
    QFETCH(QString, label);
    Window w;
    QCOMPARE(w->usrGlimmra4->GetLedBackColor(column, row), color);
    Window::move(w->usrGlimmra4, column, row, Qt::NoButton);
    QCOMPARE(w->lblColorValue->text(), label);
    // What the user sees is the colour too.
    const QImage image = w->usrGlimmra4->grab().toImage();
    QCOMPARE(image.pixelColor(Window::centre(w->usrGlimmra4, column, row)),
             platform::toQColor(color));
}

enum Swatch { None, Inner, Border, Background };

void TestPalette::clicks_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("changed");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("left") << Qt::LeftButton << none << int(Inner);
    QTest::newRow("right") << Qt::RightButton << none << int(Border);
    QTest::newRow("Shift left") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << int(Background);
    QTest::newRow("Shift right, background not border")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << int(Background);
    QTest::newRow("Shift middle") << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << int(Background);
    QTest::newRow("Shift Ctrl left counts as no Shift")
        << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
        << int(Inner);
    QTest::newRow("Ctrl right") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << int(Border);
    QTest::newRow("middle does nothing") << Qt::MiddleButton << none << int(None);
}

void TestPalette::clicks() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, changed);
    Window w;
    constexpr quint32 red = 0x000000FF;
    Window::click(w->usrGlimmra4, 0, 5, button, modifiers);
    QCOMPARE(w->shBackColor->FillColor(), changed == Inner ? red : 0x00FFFF00u);
    QCOMPARE(w->shBorderColor->FillColor(), changed == Border ? red : 0x00400000u);
    QCOMPARE(w->shFrameColor->FillColor(), changed == Background ? red : 0x00E0E0E0u);
    // The canvas's lit colours follow the inner and border swatches, never the background.
    QCOMPARE(w->usrGlimmra1->LedHighBackColor(), w->shBackColor->FillColor());
    QCOMPARE(w->usrGlimmra1->LedHighBorderColor(), w->shBorderColor->FillColor());
    QCOMPARE(w->usrGlimmra1->LedLoBackColor(), platform::buttonFaceColor);
    // And the swatch shows it.
    if (changed != None) {
        dotpaint::FilledShape* shape = changed == Inner    ? w->shBackColor
                                       : changed == Border ? w->shBorderColor
                                                           : w->shFrameColor;
        const QImage image = shape->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0xFF, 0, 0));
    }
}

void TestPalette::dragOnlyUpdatesLabel() {
    Window w;
    Window::move(w->usrGlimmra4, 30, 0, Qt::LeftButton);
    QCOMPARE(w->lblColorValue->text(), QStringLiteral("00FF00"));
    Window::move(w->usrGlimmra4, 5, 0, Qt::RightButton);
    QCOMPARE(w->lblColorValue->text(), QStringLiteral("FF0000"));
    // Dragged off the palette: the widget answers 0 there.
    w->usrGlimmra4_MouseMove(1, 0, 40.0f, -1.0f);
    QCOMPARE(w->lblColorValue->text(), QStringLiteral("000000"));
    QCOMPARE(w->shBackColor->FillColor(), 0x00FFFF00u);
    QCOMPARE(w->shBorderColor->FillColor(), 0x00400000u);
    QCOMPARE(w->shFrameColor->FillColor(), 0x00E0E0E0u);
}

void TestPalette::pickedInnerColourPaintsAndWrites() {
    Window w;
    Window::click(w->usrGlimmra4, 0, 5, Qt::LeftButton);
    Window::click(w->usrGlimmra1, 1, 1, Qt::LeftButton);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(1, 1), 0x000000FFu);
    QCOMPARE(w->usrGlimmra1->GetLedBorderColor(1, 1), 0x00400000u);
    w.tool(1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("I"));
    Window::click(w->usrGlimmra1, 30, 30, Qt::LeftButton);
    QCOMPARE(w->usrGlimmra1->LedHighBackColor(), 0x000000FFu);
    const QImage image = w->usrGlimmra1->grab().toImage();
    int lit = 0;
    for (int y = 30; y < 38; ++y) {
        for (int x = 30; x < 36; ++x) {
            if (w->usrGlimmra1->GetLed(x, y)) {
                ++lit;
                QCOMPARE(image.pixelColor(Window::centre(w->usrGlimmra1, x, y)),
                         QColor(0xFF, 0, 0));
            }
        }
    }
    QVERIFY(lit > 0);
}

QTEST_MAIN(TestPalette)
#include "test_dotpaint_palette.moc"
