// How the widget looks: colours at LED centres, shapes, frames, even spread, and
// that a change repaints only its own LED. Runs at device pixel ratio 1 and 2.
#include "glimmra/usrGlimmra.h"
#include "platform/colors.h"

#include <QPaintEvent>
#include <QtTest>
#include <cmath>
#include <tuple>

namespace {

QRgb rgbOf(platform::Color c) {
    return platform::toQColor(c).rgb() & 0xFFFFFF;
}

// The grabbed picture and a reader in logical coordinates.
struct Shot {
    QImage image;
    qreal dpr;
    QRgb at(QPointF p) const { return image.pixel(int(p.x() * dpr), int(p.y() * dpr)) & 0xFFFFFF; }
};

Shot shoot(usrGlimmra& w) {
    const QPixmap pixmap = w.grab();
    return {pixmap.toImage().convertToFormat(QImage::Format_RGB32), pixmap.devicePixelRatio()};
}

QPointF centre(const usrGlimmra& w, int x, int y) {
    return QRectF(w.LedRect(x, y)).center();
}

// Collects the regions of the paint events a widget receives.
class PaintSpy : public QObject {
public:
    QRegion painted;
    int events = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++events;
        }
        return false;
    }
};

} // namespace

class TestWidgetDrawing : public QObject {
    Q_OBJECT

private slots:
    void init();
    void coloursAtLedCentres();
    void shapes_data();
    void shapes();
    void frames_data();
    void frames();
    void ledsSpreadEvenly();
    void changeRepaintsOnlyItsLed();
    void crispAtDevicePixels();
    void everyLedAlike_data();
    void everyLedAlike();
    void ledsFillAnySize_data();
    void ledsFillAnySize();
    void frameLeavingNoRoom_data();
    void frameLeavingNoRoom();
    void neighboursKeepApart_data();
    void neighboursKeepApart();

private:
    std::unique_ptr<usrGlimmra> w;
};

void TestWidgetDrawing::init() {
    w = std::make_unique<usrGlimmra>();
    w->SetColumns(8);
    w->SetRows(4);
    w->SetBackColor(0x404040);
    w->SetLedHighBackColor(0x00FF00);
    w->SetLedHighBorderColor(0x00FFFF);
    w->SetLedLoBackColor(0x008000);
    w->SetLedLoBorderColor(0x004000);
    w->resize(320, 160);
}

void TestWidgetDrawing::coloursAtLedCentres() {
    w->SetLed(1, 1, true);
    w->SetLedVisible(2, 1, false);
    w->SetLedBackColor(3, 1, 0xFF0000);
    w->SetLedBackColor(4, 1, 0xFF0000);
    w->SetLed(4, 1, true);
    const Shot shot = shoot(*w);
    QCOMPARE(shot.at(centre(*w, 0, 0)), rgbOf(0x008000));
    QCOMPARE(shot.at(centre(*w, 1, 1)), rgbOf(0x00FF00));
    QCOMPARE(shot.at(centre(*w, 2, 1)), rgbOf(0x404040)); // hidden: only the background
    QCOMPARE(shot.at(centre(*w, 3, 1)), rgbOf(0xFF0000)); // unlit with its own colour
    QCOMPARE(shot.at(centre(*w, 4, 1)), rgbOf(0x00FF00)); // lit shows the lit colour
    // Colours show at once, without any redraw call.
    w->SetLedHighBackColor(0x0000FF);
    QCOMPARE(shoot(*w).at(centre(*w, 1, 1)), rgbOf(0x0000FF));
}

void TestWidgetDrawing::shapes_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("cornerLit"); // the cell's corner, just inside the rim
    QTest::addColumn<bool>("sideLit");   // left of centre near the cell's edge
    QTest::newRow("rectangle") << 0 << true << true;
    QTest::newRow("square") << 1 << false << false;
    QTest::newRow("oval") << 2 << false << true;
    QTest::newRow("circle") << 3 << false << false;
}

void TestWidgetDrawing::shapes() {
    QFETCH(int, shape);
    QFETCH(bool, cornerLit);
    QFETCH(bool, sideLit);
    w->SetShape(shape);
    w->SetBorderStyle(0);
    w->SetAllLeds(true);
    const Shot shot = shoot(*w);
    const QRectF cell = w->LedRect(2, 1);
    // Cells are 40 x 40 logical pixels: a square and a circle keep to the square in the
    // middle of the cell; the oval fills the cell's width.
    w->SetColumns(4);
    const Shot wide = shoot(*w);
    const QRectF wideCell = w->LedRect(1, 1); // 80 x 40
    const QRgb back = rgbOf(0x404040);
    QCOMPARE(shot.at(cell.topLeft() + QPointF(1.5, 1.5)) != back, cornerLit);
    QCOMPARE(wide.at(QPointF(wideCell.left() + 8, wideCell.center().y())) != back, sideLit);
    QCOMPARE(shot.at(cell.center()), rgbOf(0x00FF00));
}

void TestWidgetDrawing::frames_data() {
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<int>("appearance");
    QTest::addColumn<uint>("corner");
    QTest::newRow("none") << 0 << 1 << 0x404040u;
    QTest::newRow("single line") << 1 << 0 << 0x000000u;
    QTest::newRow("sunken") << 1 << 1 << 0x808080u;
}

void TestWidgetDrawing::frames() {
    QFETCH(int, borderStyle);
    QFETCH(int, appearance);
    QFETCH(uint, corner);
    w->SetBorderStyle(borderStyle);
    w->SetAppearance(appearance);
    w->SetShape(2);
    const Shot shot = shoot(*w);
    QCOMPARE(shot.at(QPointF(0, 0)), QRgb(corner));
    if (appearance && borderStyle) {
        QCOMPARE(shot.at(QPointF(w->width() - 0.5, w->height() - 0.5)), QRgb(0xFFFFFF));
    }
}

void TestWidgetDrawing::ledsSpreadEvenly() {
    w->SetColumns(7);
    w->SetRows(3);
    w->SetBorderStyle(0);
    w->resize(100, 50);
    // Spread in device pixels; at a higher density the logical rectangles, rounded
    // outwards, may share their edge pixel.
    const int slack = w->devicePixelRatioF() > 1 ? 1 : 0;
    int right = 0;
    for (int x = 0; x < 7; ++x) {
        const QRect r = w->LedRect(x, 0);
        QVERIFY(r.left() <= right && r.left() >= right - slack); // no gap
        QVERIFY(r.width() >= 14 && r.width() <= 15 + slack);
        right = r.left() + r.width();
    }
    QCOMPARE(right, 100);
    const QRect last = w->LedRect(6, 2);
    QCOMPARE(last.bottom(), 49);
}

void TestWidgetDrawing::changeRepaintsOnlyItsLed() {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    PaintSpy spy;
    w->installEventFilter(&spy);
    w->SetLed(5, 2, true);
    QTRY_VERIFY(spy.events > 0);
    QCOMPARE(spy.painted.boundingRect(), w->LedRect(5, 2));
    QCOMPARE(shoot(*w).at(centre(*w, 5, 2)), rgbOf(0x00FF00));
    // Setting an LED to the state it has repaints nothing.
    spy.painted = {};
    spy.events = 0;
    w->SetLed(5, 2, true);
    QCoreApplication::processEvents();
    QCOMPARE(spy.events, 0);
}

void TestWidgetDrawing::crispAtDevicePixels() {
    // The picture is drawn at the screen's own resolution, never scaled up.
    w->SetShape(0);
    w->SetBorderStyle(0);
    w->SetDrawWidth(2);
    w->SetAllLeds(true);
    const Shot shot = shoot(*w);
    QCOMPARE(shot.image.size(), (w->size() * shot.dpr));
    const QRect cell = w->LedRect(1, 1);
    // The rim fills the cell's outermost device pixel exactly, the fill starts inside it.
    const int px = int(cell.left() * shot.dpr);
    const int py = int(cell.center().y() * shot.dpr);
    QCOMPARE(shot.image.pixel(px, py) & 0xFFFFFF, rgbOf(0x00FFFF));
    QCOMPARE(shot.image.pixel(px + int(2 * shot.dpr) + 1, py) & 0xFFFFFF, rgbOf(0x00FF00));
}

void TestWidgetDrawing::everyLedAlike_data() {
    QTest::addColumn<double>("cell"); // the widget's size over the grid, frame included
    for (const double cell : {2.0, 3.0, 4.0, 5.0, 7.0, 10.5, 12.0, 30.0}) {
        QTest::addRow("%g px", cell) << cell;
    }
}

void TestWidgetDrawing::everyLedAlike() {
    // Read in logical pixels, which are device pixels only at ratio 1.
    if (w->devicePixelRatioF() != 1) {
        QSKIP("cells are read through their logical rectangles");
    }
    QFETCH(double, cell);
    w->SetColumns(18);
    w->SetRows(10);
    w->resize(int(std::lround(18 * cell)), int(std::lround(10 * cell)));
    w->SetAllLeds(true);
    const QRgb back = rgbOf(0x404040);
    for (const int shape : {0, 1, 2, 3}) {
        for (const auto& [borderStyle, appearance, frame] :
             {std::tuple{0, 0, 0}, {1, 0, 1}, {1, 1, 2}}) {
            for (const int drawWidth : {1, 5}) {
                w->SetShape(shape);
                w->SetBorderStyle(borderStyle);
                w->SetAppearance(appearance);
                w->SetDrawWidth(drawWidth);
                const QString where = QStringLiteral("shape %1, frame %2, rim %3")
                                          .arg(shape)
                                          .arg(frame)
                                          .arg(drawWidth);
                const QImage image = shoot(*w).image;
                QSize led = w->LedRect(0, 0).size();
                for (int x = 0; x < 18; ++x) {
                    led = led.boundedTo(w->LedRect(x, 0).size());
                }
                for (int y = 0; y < 10; ++y) {
                    led = led.boundedTo(w->LedRect(0, y).size());
                }
                // Edge to edge inside the frame, which covers none of them.
                QCOMPARE(w->LedRect(0, 0).topLeft(), QPoint(frame, frame));
                QCOMPARE(w->LedRect(17, 9).bottomRight(),
                         QPoint(w->width() - 1 - frame, w->height() - 1 - frame));
                const QImage first = image.copy(QRect(w->LedRect(0, 0).topLeft(), led));
                for (int y = 0; y < 10; ++y) {
                    for (int x = 0; x < 18; ++x) {
                        const QRect cellRect = w->LedRect(x, y);
                        const QRect sprite(cellRect.topLeft(), led);
                        QVERIFY2(image.copy(sprite) == first,
                                 qPrintable(where + QStringLiteral(": LED %1,%2").arg(x).arg(y)));
                        // What a cell has beyond its LED is gap.
                        for (int py = cellRect.top(); py <= cellRect.bottom(); ++py) {
                            for (int px = cellRect.left(); px <= cellRect.right(); ++px) {
                                if (!sprite.contains(px, py)) {
                                    QCOMPARE(image.pixel(px, py) & 0xFFFFFF, back);
                                }
                            }
                        }
                    }
                }
                // However small, the LED shows its fill at its centre.
                QVERIFY2((first.pixel((led.width() - 1) / 2, (led.height() - 1) / 2) & 0xFFFFFF) ==
                             rgbOf(0x00FF00),
                         qPrintable(where));
            }
        }
    }
}

void TestWidgetDrawing::ledsFillAnySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("clock 5000 px wide") << QSize(5000, 300);
    QTest::newRow("8K screen") << QSize(7680, 4320);
    QTest::newRow("a million pixels wide, drawn without a cache") << QSize(1000000, 300);
}

void TestWidgetDrawing::ledsFillAnySize() {
    QFETCH(QSize, size);
    w->SetColumns(60);
    w->SetRows(15);
    w->SetShape(0);
    w->resize(size);
    QCOMPARE(w->size(), size);
    w->SetAllLeds(true);
    w->SetLed(59, 14, false);
    w->SetLedBackColor(59, 14, 0xFF0000);
    w->SetLedVisible(30, 7, false);
    // Small pieces of it, read where they lie: all of it would not fit in memory.
    auto colourAt = [&](QPoint p) {
        const qreal dpr = w->devicePixelRatioF();
        QImage piece(QSize(1, 1) * dpr, QImage::Format_RGB32);
        piece.setDevicePixelRatio(dpr);
        piece.fill(Qt::magenta);
        w->render(&piece, QPoint(), QRegion(QRect(p, QSize(1, 1))));
        return piece.pixel(0, 0) & 0xFFFFFF;
    };
    auto centreOf = [&](int x, int y) { return QRectF(w->LedRect(x, y)).center().toPoint(); };
    QCOMPARE(colourAt(centreOf(0, 0)), rgbOf(0x00FF00));
    QCOMPARE(colourAt(centreOf(58, 14)), rgbOf(0x00FF00));
    QCOMPARE(colourAt(centreOf(59, 0)), rgbOf(0x00FF00));
    QCOMPARE(colourAt(centreOf(59, 14)), rgbOf(0xFF0000));
    QCOMPARE(colourAt(centreOf(30, 7)), rgbOf(0x404040));
    QCOMPARE(colourAt(QPoint(size.width() - 1, size.height() / 2)), rgbOf(0x000000)); // frame
    QCOMPARE(w->LedRect(59, 14).bottomRight(), QPoint(size.width() - 2, size.height() - 2));
    // A change shows there too.
    w->SetLed(59, 0, false);
    QCOMPARE(colourAt(centreOf(59, 0)), rgbOf(0x008000));
}

void TestWidgetDrawing::frameLeavingNoRoom_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(3, 3);
    // At twice the density this is too large for a cache and drawn without one.
    QTest::newRow("as wide as a widget can be") << QSize(QWIDGETSIZE_MAX, 4);
}

void TestWidgetDrawing::frameLeavingNoRoom() {
    // The sunken frame takes two pixels on each side: no LED fits, and nothing fails.
    QFETCH(QSize, size);
    w->SetAppearance(1);
    w->resize(size);
    w->SetAllLeds(true);
    const qreal dpr = w->devicePixelRatioF();
    QImage piece(QSize(3, 3) * dpr, QImage::Format_RGB32);
    piece.setDevicePixelRatio(dpr);
    piece.fill(Qt::magenta);
    w->render(&piece, QPoint(), QRegion(0, 0, 3, 3));
    QCOMPARE(piece.pixel(0, 0) & 0xFFFFFF, 0x808080u);
    QVERIFY((piece.pixel(piece.width() - 1, piece.height() - 1) & 0xFFFFFF) != rgbOf(0x00FF00));
}

void TestWidgetDrawing::neighboursKeepApart_data() {
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("shape");
    // A pitch just below a whole number leaves one gap without a leftover pixel.
    QTest::newRow("dotclock 60 x 15 in 316 x 135, oval") << QSize(60, 15) << QSize(316, 135) << 2;
    QTest::newRow("ticker 120 x 7 in 605 x 65, circle") << QSize(120, 7) << QSize(605, 65) << 3;
    QTest::newRow("48 x 7 in 318 x 137, square") << QSize(48, 7) << QSize(318, 137) << 1;
    QTest::newRow("8 x 4 in 320 x 160, oval") << QSize(8, 4) << QSize(320, 160) << 2;
}

// Every column and every row of LEDs is parted from the next by background, as the
// eye sees a grid of separate LEDs.
void TestWidgetDrawing::neighboursKeepApart() {
    QFETCH(QSize, grid);
    QFETCH(QSize, size);
    QFETCH(int, shape);
    w->SetColumns(grid.width());
    w->SetRows(grid.height());
    w->SetShape(shape);
    w->SetBorderStyle(0);
    w->SetAllLeds(true);
    w->resize(size);
    const QImage image = shoot(*w).image;
    QList<bool> byColumn(image.width(), false);
    QList<bool> byRow(image.height(), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != rgbOf(0x404040)) {
                byColumn[x] = byRow[y] = true;
            }
        }
    }
    const auto runs = [](const QList<bool>& marks) {
        int n = 0;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            n += marks[i] && (i == 0 || !marks[i - 1]) ? 1 : 0;
        }
        return n;
    };
    QCOMPARE(runs(byColumn), grid.width());
    QCOMPARE(runs(byRow), grid.height());
}

QTEST_MAIN(TestWidgetDrawing)
#include "test_widget_drawing.moc"
