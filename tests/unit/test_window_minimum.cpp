// The pieces every program's windows share: the smallest outer size a form keeps on
// resizing and restoring, and the sizes a program icon is drawn at.
#include "platform/icon_image.h"
#include "platform/twips.h"
#include "platform/window_minimum.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>

class TestWindowMinimum : public QObject {
    Q_OBJECT

private slots:
    void layoutFollowsTheRaisedSize();
    void minimisedWindowIsNotLaidOut();
    void restoreLaysOutAgain();
    void iconSizesStayInTheDesktopsRange_data();
    void iconSizesStayInTheDesktopsRange();
};

void TestWindowMinimum::layoutFollowsTheRaisedSize() {
    QWidget window;
    platform::keepMinimumOuterSizeTwips(&window, QSizeF(4000, 4500), [] {});
    QCOMPARE(window.minimumSize(), QSize(260, 267));
    // Below the minimum (the window system has not applied it yet): raised first, to
    // whole pixels.
    window.setMinimumSize(0, 0);
    window.resize(100, 100);
    QCOMPARE(platform::outerSizeToLayOutTwips(&window, QSizeF(4000, 4500)),
             std::optional<QSizeF>(QSizeF(4000, 267 * 15 + 500)));
    QCOMPARE(window.size(), QSize(260, 267));
    // Above it: the window's own size.
    window.resize(400, 300);
    QCOMPARE(platform::outerSizeToLayOutTwips(&window, QSizeF(4000, 4500)),
             std::optional<QSizeF>(QSizeF(400 * 15 + 100, 300 * 15 + 500)));
}

void TestWindowMinimum::minimisedWindowIsNotLaidOut() {
    QWidget window;
    window.resize(10, 10);
    window.setWindowState(Qt::WindowMinimized);
    QCOMPARE(platform::outerSizeToLayOutTwips(&window, QSizeF(4000, 4500)), std::nullopt);
    QCOMPARE(window.size(), QSize(10, 10));
}

void TestWindowMinimum::restoreLaysOutAgain() {
    QWidget window;
    int layouts = 0;
    platform::keepMinimumOuterSizeTwips(&window, QSizeF(2500, 1500), [&layouts] { ++layouts; });
    window.setWindowState(Qt::WindowMinimized);
    QCOMPARE(layouts, 0);
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(layouts, 1);
}

void TestWindowMinimum::iconSizesStayInTheDesktopsRange_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("drawn");
    QTest::newRow("zero") << 0 << 16;
    QTest::newRow("below") << 8 << 16;
    QTest::newRow("smallest") << 16 << 16;
    QTest::newRow("between") << 100 << 100;
    QTest::newRow("largest") << 256 << 256;
    QTest::newRow("above") << 1000 << 256;
}

void TestWindowMinimum::iconSizesStayInTheDesktopsRange() {
    QFETCH(int, asked);
    QFETCH(int, drawn);
    // The drawing gets the size of the image it draws into, and fills it.
    const QImage icon = platform::iconImage(
        [](QPainter& p, int size) { p.fillRect(0, 0, size, size, Qt::red); }, asked);
    QCOMPARE(icon.size(), QSize(drawn, drawn));
    QCOMPARE(icon.pixel(drawn - 1, drawn - 1), qRgb(255, 0, 0));
}

QTEST_MAIN(TestWindowMinimum)
#include "test_window_minimum.moc"
