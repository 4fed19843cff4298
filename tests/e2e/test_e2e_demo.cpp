// Proves the end-to-end fixture on the demo program: its window under a real X server,
// an LED's colour read off a screenshot, a real click, and the About dialog by key.
#include "xsession.h"

#include <QtTest>

class TestE2eDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowLedsClickAndAbout();

private:
    QString program;
};

void TestE2eDemo::initTestCase() {
    program = qEnvironmentVariable("BIN_glimmra_demo");
    QVERIFY2(QFileInfo::exists(program), "BIN_glimmra_demo names no program");
}

void TestE2eDemo::windowLedsClickAndAbout() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    x.launch(program);
    const QString window = x.waitForWindow(QStringLiteral("Glimmra-Demo"));
    QVERIFY2(!window.isEmpty(), "the demo window did not appear");
    const QRect g = x.geometry(window);
    QCOMPARE(g.size(), QSize(400, 160));

    // 20 x 8 LEDs of 20 x 20 pixels inside a one-pixel frame.
    auto ledCentre = [&](int col, int row) {
        return QPoint(g.x() + 1 + (col * 398) / 20 + 10, g.y() + 1 + (row * 158) / 8 + 10);
    };
    // Find a lit LED of the "H" (its left stem, column 0) and an unlit one.
    QImage shot = x.screenshot();
    bool litFound = false;
    for (int row = 0; row < 7 && !litFound; ++row) {
        const QPoint p = ledCentre(0, row);
        litFound = e2e::XSession::rgbAt(shot, p.x(), p.y()) == 0x00FF00;
    }
    QVERIFY2(litFound, "no green LED in the first column of 'H'");
    const QPoint dark = ledCentre(19, 7);
    QCOMPARE(e2e::XSession::rgbAt(shot, dark.x(), dark.y()),
             QRgb(0x400000)); // unlit 0x000040 is dark red

    // A click toggles the LED under the pointer.
    x.click(dark.x(), dark.y());
    QTRY_COMPARE_WITH_TIMEOUT(e2e::XSession::rgbAt(x.screenshot(), dark.x(), dark.y()),
                              QRgb(0x00FF00), 5000);

    // F1 opens the About dialog; Esc closes it.
    x.focus(window);
    x.key(QStringLiteral("F1"));
    const QString about = x.waitForWindow(QStringLiteral("Info zu glimmra_demo"));
    QVERIFY2(!about.isEmpty(), "the About dialog did not appear");
    x.focus(about);
    x.key(QStringLiteral("Escape"));
    QVERIFY(x.waitForWindowGone(QStringLiteral("Info zu glimmra_demo")));
}

QTEST_MAIN(TestE2eDemo)
#include "test_e2e_demo.moc"
