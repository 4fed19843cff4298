// A widget's LEDs as RGB bytes, and their order, gamma and brightness on a real matrix.
#include <Glimmra/LedFrame.h>

#include <Glimmra/color.h>
#include <Glimmra/usrGlimmra.h>

#include <QtTest>

using glimmra::LedLayout;
using glimmra::LedOrigin;

Q_DECLARE_METATYPE(glimmra::LedLayout)
Q_DECLARE_METATYPE(glimmra::LedOrigin)

namespace {

// A 3 x 2 frame whose LED i (row by row from the top-left) has the value i in every
// channel, and the LED order a mapped frame has.
QByteArray numbered() {
    QByteArray rgb;
    for (int i = 0; i < 6; ++i) {
        rgb += QByteArray(3, static_cast<char>(i));
    }
    return rgb;
}

QList<int> order(const QByteArray& rgb) {
    QList<int> out;
    for (qsizetype i = 0; i < rgb.size(); i += 3) {
        out << int(rgb[i]);
    }
    return out;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

} // namespace

class TestLedFrame : public QObject {
    Q_OBJECT

private slots:
    void chainOrder_data() {
        QTest::addColumn<LedLayout>("layout");
        QTest::addColumn<LedOrigin>("origin");
        QTest::addColumn<QList<int>>("expected");
        // The grid:  0 1 2
        //            3 4 5
        QTest::newRow("rows from top-left")
            << LedLayout::Rows << LedOrigin::TopLeft << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("rows from top-right")
            << LedLayout::Rows << LedOrigin::TopRight << QList<int>{2, 1, 0, 5, 4, 3};
        QTest::newRow("rows from bottom-left")
            << LedLayout::Rows << LedOrigin::BottomLeft << QList<int>{3, 4, 5, 0, 1, 2};
        QTest::newRow("rows from bottom-right")
            << LedLayout::Rows << LedOrigin::BottomRight << QList<int>{5, 4, 3, 2, 1, 0};
        QTest::newRow("serpentine from top-left")
            << LedLayout::Serpentine << LedOrigin::TopLeft << QList<int>{0, 1, 2, 5, 4, 3};
        QTest::newRow("serpentine from top-right")
            << LedLayout::Serpentine << LedOrigin::TopRight << QList<int>{2, 1, 0, 3, 4, 5};
        QTest::newRow("serpentine from bottom-left")
            << LedLayout::Serpentine << LedOrigin::BottomLeft << QList<int>{3, 4, 5, 2, 1, 0};
        QTest::newRow("serpentine from bottom-right")
            << LedLayout::Serpentine << LedOrigin::BottomRight << QList<int>{5, 4, 3, 0, 1, 2};
    }
    void chainOrder() {
        QFETCH(LedLayout, layout);
        QFETCH(LedOrigin, origin);
        QFETCH(QList<int>, expected);
        glimmra::LedMapping mapping;
        mapping.layout = layout;
        mapping.origin = origin;
        QCOMPARE(order(glimmra::mapFrame(numbered(), 3, 2, mapping)), expected);
    }

    void levels_data() {
        QTest::addColumn<int>("brightness");
        QTest::addColumn<double>("gamma");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("as it is") << 100 << 1.0 << bytes({255, 128, 0});
        QTest::newRow("half bright") << 50 << 1.0 << bytes({128, 64, 0});
        QTest::newRow("dark") << 0 << 1.0 << bytes({0, 0, 0});
        // 255 * (128 / 255)^2 = 64.25
        QTest::newRow("gamma 2") << 100 << 2.0 << bytes({255, 64, 0});
        QTest::newRow("gamma 2, half bright") << 50 << 2.0 << bytes({128, 32, 0});
        QTest::newRow("brightness past 100 counts as 100") << 250 << 1.0 << bytes({255, 128, 0});
    }
    void levels() {
        QFETCH(int, brightness);
        QFETCH(double, gamma);
        QFETCH(QByteArray, expected);
        glimmra::LedMapping mapping;
        mapping.brightness = brightness;
        mapping.gamma = gamma;
        QCOMPARE(glimmra::mapFrame(bytes({255, 128, 0}), 1, 1, mapping).toHex(), expected.toHex());
    }

    void frameOfTheWrongSizeIsEmpty() {
        QVERIFY(glimmra::mapFrame(numbered(), 3, 3, {}).isEmpty());
        QVERIFY(glimmra::mapFrame(numbered(), 0, 2, {}).isEmpty());
    }

    void captureGivesEachLedItsInsideColour() {
        usrGlimmra widget;
        widget.SetColumns(5);
        widget.SetRows(1);
        widget.SetLedHighBackColor(glimmra::rgb(255, 0, 0));
        widget.SetLedLoBackColor(glimmra::rgb(0, 0, 64));
        widget.SetLed(0, 0, true);                             // lit
        widget.SetLedBackColor(1, 0, glimmra::rgb(0, 255, 0)); // unlit, own colour
        widget.SetLed(2, 0, true);                             // lit, hidden
        widget.SetLedVisible(2, 0, false);                     // (3: unlit, no own colour)
        widget.SetLedBackColor(4, 0, glimmra::rgb(1, 2, 3));   // own colour, but lit
        widget.SetLed(4, 0, true);
        QCOMPARE(glimmra::captureFrame(widget).toHex(' '),
                 QByteArray("ff 00 00 00 ff 00 00 00 00 00 00 40 ff 00 00"));
    }

    void captureLooksUpSystemColours() {
        usrGlimmra widget;
        widget.SetColumns(1);
        widget.SetRows(1);
        widget.SetLedHighBackColor(glimmra::buttonFaceColor);
        widget.SetLed(0, 0, true);
        const QColor face = glimmra::toQColor(glimmra::buttonFaceColor);
        QCOMPARE(glimmra::captureFrame(widget), bytes({face.red(), face.green(), face.blue()}));
    }
};

QTEST_MAIN(TestLedFrame)
#include "test_led_frame.moc"
