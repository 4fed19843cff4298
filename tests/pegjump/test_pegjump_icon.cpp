#include "pegjump/icon.h"

#include <QtTest>

class TestPegjumpIcon : public QObject {
    Q_OBJECT

private slots:
    void startPositionAtAnySize_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 100, 256}) {
            QTest::addRow("%d", size) << size;
        }
    }
    void startPositionAtAnySize() {
        QFETCH(int, size);
        const QImage icon = pegjump::drawIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        auto at = [&](int x, int y) {
            return icon.pixelColor(int((x + 0.5) * size / 7), int((y + 0.5) * size / 7));
        };
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 7; ++y) {
                const bool corner = (x < 2 || x > 4) && (y < 2 || y > 4);
                const QColor c = at(x, y);
                if (corner) {
                    QCOMPARE(c.alpha(), 0);
                } else if (x == 3 && y == 3) {
                    QVERIFY2(c.lightness() < 0x60, qPrintable(c.name()));
                } else {
                    // Antialiased at the smallest sizes, so nearly white.
                    QVERIFY2(c.alpha() == 255 && c.lightness() > 0xD0, qPrintable(c.name()));
                }
            }
        }
    }

    void pegPointerIsAWhiteDiscWithABlackRim() {
        const QImage pointer = pegjump::drawPegPointer().toImage();
        QCOMPARE(pointer.size(), QSize(32, 32));
        QCOMPARE(pointer.pixelColor(16, 16), QColor(Qt::white));
        for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
            QCOMPARE(pointer.pixelColor(corner).alpha(), 0);
        }
        // The disc fills the square: its rim touches all four edges.
        for (QPoint edge : {QPoint(1, 16), QPoint(30, 16), QPoint(16, 1), QPoint(16, 30)}) {
            const QColor c = pointer.pixelColor(edge);
            QCOMPARE(c.alpha(), 255);
            QVERIFY2(c.lightness() < 0x40, qPrintable(c.name()));
        }
    }
};

QTEST_MAIN(TestPegjumpIcon)
#include "test_pegjump_icon.moc"
