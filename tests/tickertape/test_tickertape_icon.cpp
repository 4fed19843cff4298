// The program icon at the sizes a desktop asks for.
#include "tickertape/icon.h"

#include <QtTest>

class TestTickerIcon : public QObject {
    Q_OBJECT
private slots:
    void drawsAtEverySize_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QTest::newRow(QByteArray::number(size).constData()) << size;
        }
    }
    void drawsAtEverySize() {
        QFETCH(int, size);
        const QImage icon = tickertape::drawIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // the corners stay see-through
        int lit = 0;
        int dark = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor c = icon.pixelColor(x, y);
                lit += c.alpha() == 255 && c.red() > 200 && c.green() < 100 ? 1 : 0;
                dark += c.alpha() == 255 && c.red() < 40 && c.green() < 40 ? 1 : 0;
            }
        }
        // Lit LEDs on a dark panel, both clearly there.
        QVERIFY2(lit > size * size / 50, qPrintable(QString::number(lit)));
        QVERIFY2(dark > size * size / 10, qPrintable(QString::number(dark)));
    }
};

QTEST_MAIN(TestTickerIcon)
#include "test_tickertape_icon.moc"
