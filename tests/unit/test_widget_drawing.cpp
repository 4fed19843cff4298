// How the widget looks: colours at LED centres, shapes, frames, even spread, and
// that a change repaints only its own LED. Runs at device pixel ratio 1 and 2.
#include "platform/colors.h"
#include <Glimmra/usrGlimmra.h>

#include <QPaintEvent>
#include <QtTest>
#include <algorithm>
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
    void burstRepaintsOnlyWhatChanged();
    void crispAtDevicePixels();
    void evenAtEveryPitch_data();
    void evenAtEveryPitch();
    void styleSheetsLeaveTheLookAlone_data();
    void styleSheetsLeaveTheLookAlone();
    void fewerPixelsThanLeds_data();
    void fewerPixelsThanLeds();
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

// A burst of changes in two places, more than get their own rectangles, repaints those
// places and not what lies between them, as two blinking colons of a clock on a large
// window (LEDs of 30 pixels).
void TestWidgetDrawing::burstRepaintsOnlyWhatChanged() {
    w->SetColumns(60);
    w->SetRows(7);
    w->resize(1800, 210);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    PaintSpy spy;
    w->installEventFilter(&spy);
    QList<QPoint> changed;
    for (const int x : {5, 6, 50, 51}) {
        for (int y = 1; y < 6; ++y) {
            changed.append(QPoint(x, y));
            w->SetLed(x, y, true);
        }
    }
    QTRY_VERIFY(spy.events > 0);
    QCoreApplication::processEvents();
    for (const QPoint& led : changed) {
        QVERIFY(spy.painted.contains(w->LedRect(led.x(), led.y())));
    }
    QVERIFY(!spy.painted.intersects(w->LedRect(28, 3)));
    QVERIFY(!spy.painted.intersects(w->LedRect(5, 0).adjusted(1, 1, -1, -1)));
    QCOMPARE(shoot(*w).at(centre(*w, 51, 5)), rgbOf(0x00FF00));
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

// Runs of marked pixels along a line: where each starts and how long it is.
QList<std::pair<int, int>> runsOf(const QList<bool>& marks) {
    QList<std::pair<int, int>> runs;
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i] && (i == 0 || !marks[i - 1])) {
            runs.append({i, 0});
        }
        if (marks[i]) {
            ++runs.last().second;
        }
    }
    return runs;
}

int spread(const QList<int>& values) {
    return values.isEmpty() ? 0
                            : *std::max_element(values.begin(), values.end()) -
                                  *std::min_element(values.begin(), values.end());
}

void TestWidgetDrawing::evenAtEveryPitch_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("frame"); // 0 none, 1 a line, 2 sunken
    QTest::addColumn<int>("drawWidth");
    for (const int shape : {0, 1, 2, 3}) {
        for (const int frame : {0, 1, 2}) {
            QTest::addRow("shape %d, frame %d", shape, frame) << shape << frame << 1;
        }
        QTest::addRow("shape %d, wide rim", shape) << shape << 1 << 4;
    }
}

// Read from the pixels alone, at every device width from 2 to 14 pixels a LED: the grid
// looks even (rectangles tile, other shapes keep equal gaps and bodies, the gaps all the
// same below four pixels a LED), and every LED shows its rim where it is large enough,
// its inside always.
void TestWidgetDrawing::evenAtEveryPitch() {
    QFETCH(int, shape);
    QFETCH(int, frame);
    QFETCH(int, drawWidth);
    constexpr int columns = 12;
    constexpr int rows = 3;
    w->SetColumns(columns);
    w->SetRows(rows);
    w->SetShape(shape);
    w->SetBorderStyle(frame > 0);
    w->SetAppearance(frame > 1);
    w->SetDrawWidth(drawWidth);
    // A chequer board, so that the cells of rectangles show where they meet.
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            w->SetLed(x, y, (x + y) % 2 == 0);
        }
    }
    const QRgb back = rgbOf(0x404040);
    const QRgb fills[2] = {rgbOf(0x008000), rgbOf(0x00FF00)};
    const QRgb rims[2] = {rgbOf(0x004000), rgbOf(0x00FFFF)};
    const qreal dpr = w->devicePixelRatioF();
    const int frameDevice = int(std::lround(frame * dpr));
    const int first = int(std::ceil((2 * columns + 2 * frameDevice) / dpr));
    const int last = int(std::floor((14 * columns + 2 * frameDevice) / dpr));
    for (int width = first; width <= last; ++width) {
        // Rows a little narrower than columns, so both axes meet many pitches.
        const int height = std::max(int(std::lround(width * 0.2)),
                                    int(std::ceil((2 * rows + 2 * frameDevice) / dpr)));
        w->resize(width, height);
        const QImage image = shoot(*w).image;
        const QRect grid =
            image.rect().adjusted(frameDevice, frameDevice, -frameDevice, -frameDevice);
        const double pitchX = double(grid.width()) / columns;
        const double pitchY = double(grid.height()) / rows;
        const QString where =
            QStringLiteral("%1 x %2 device pixels").arg(image.width()).arg(image.height());
        auto pixel = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };

        // Where the LEDs lie, column by column and row by row.
        QList<std::pair<int, int>> xs;
        QList<std::pair<int, int>> ys;
        if (shape == 0) {
            // Rectangles tile: no background inside the grid, and each cell is a run of
            // one state's colours along the grid's first line and column.
            for (int y = grid.top(); y <= grid.bottom(); ++y) {
                for (int x = grid.left(); x <= grid.right(); ++x) {
                    QVERIFY2(pixel(x, y) != back,
                             qPrintable(where + QStringLiteral(": a seam at %1,%2").arg(x).arg(y)));
                }
            }
            auto lit = [&](QRgb c) { return c == fills[1] || c == rims[1]; };
            QList<bool> marksX;
            for (int x = grid.left(); x <= grid.right(); ++x) {
                marksX.append(lit(pixel(x, grid.top())));
            }
            QList<bool> marksY;
            for (int y = grid.top(); y <= grid.bottom(); ++y) {
                marksY.append(lit(pixel(grid.left(), y)));
            }
            // Lit and unlit cells alternate: the runs of both give all cells.
            auto cells = [](const QList<bool>& marks) {
                QList<bool> inverted;
                for (const bool m : marks) {
                    inverted.append(!m);
                }
                QList<std::pair<int, int>> all = runsOf(marks) + runsOf(inverted);
                std::sort(all.begin(), all.end());
                return all;
            };
            xs = cells(marksX);
            ys = cells(marksY);
            QCOMPARE(xs.size(), columns);
            QCOMPARE(ys.size(), rows);
        } else {
            QList<bool> marksX(grid.width(), false);
            QList<bool> marksY(grid.height(), false);
            for (int y = grid.top(); y <= grid.bottom(); ++y) {
                for (int x = grid.left(); x <= grid.right(); ++x) {
                    if (pixel(x, y) != back) {
                        marksX[x - grid.left()] = marksY[y - grid.top()] = true;
                    }
                }
            }
            xs = runsOf(marksX);
            ys = runsOf(marksY);
            // From two pixels a LED every LED is parted from its neighbours, the gaps
            // alike and the bodies alike. Below four pixels a LED the gaps are all the
            // same, as a gap of two pixels beside one of one reads as pairs of LEDs.
            auto even = [&](const QList<std::pair<int, int>>& runs, int count, double pitch,
                            const char* axis) {
                if (pitch < 2) {
                    return;
                }
                QCOMPARE(runs.size(), count);
                QList<int> bodies;
                QList<int> gaps;
                for (int i = 0; i < runs.size(); ++i) {
                    bodies.append(runs[i].second);
                    if (i > 0) {
                        gaps.append(runs[i].first - runs[i - 1].first - runs[i - 1].second);
                    }
                }
                QVERIFY2(spread(bodies) <= 1, qPrintable(where + QStringLiteral(": bodies along ") +
                                                         QLatin1String(axis)));
                QVERIFY2(spread(gaps) <= (pitch < 4 ? 0 : 1),
                         qPrintable(where + QStringLiteral(": gaps along ") + QLatin1String(axis)));
            };
            even(xs, columns, pitchX, "x");
            even(ys, rows, pitchY, "y");
            if (xs.size() != columns || ys.size() != rows) {
                continue; // too dense to tell the LEDs apart
            }
            for (auto& [start, length] : xs) {
                start += grid.left();
            }
            for (auto& [start, length] : ys) {
                start += grid.top();
            }
        }
        if (shape == 0) {
            for (auto& [start, length] : xs) {
                start += grid.left();
            }
            for (auto& [start, length] : ys) {
                start += grid.top();
            }
            QList<int> widths;
            QList<int> heights;
            for (const auto& [start, length] : xs) {
                widths.append(length);
            }
            for (const auto& [start, length] : ys) {
                heights.append(length);
            }
            QVERIFY2(spread(widths) <= 1 && spread(heights) <= 1,
                     qPrintable(where + QStringLiteral(": cells differ")));
        }
        // The rim shows on a body of 4 pixels each way or more; the inside always covers
        // at least a quarter of the body.
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const bool on = (i + j) % 2 == 0;
                const QRect box(xs[i].first, ys[j].first, xs[i].second, ys[j].second);
                int body = 0;
                int inside = 0;
                int rim = 0;
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const QRgb c = pixel(x, y);
                        body += c != back ? 1 : 0;
                        inside += c == fills[on] ? 1 : 0;
                        rim += c == rims[on] ? 1 : 0;
                    }
                }
                const QString led =
                    where + QStringLiteral(", LED %1,%2 of %3 x %4: inside %5, rim %6 of %7")
                                .arg(i)
                                .arg(j)
                                .arg(box.width())
                                .arg(box.height())
                                .arg(inside)
                                .arg(rim)
                                .arg(body);
                QVERIFY2(4 * inside >= body, qPrintable(led));
                if (box.width() >= 4 && box.height() >= 4) {
                    QVERIFY2(rim > 0, qPrintable(led));
                }
            }
        }
    }
}

void TestWidgetDrawing::fewerPixelsThanLeds_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("led");
    // dotclock's grid in a window made as small as it goes, and narrower still; then
    // fewer pixels than LEDs one way only, each LED many pixels long the other way.
    for (const QSize size : {QSize(61, 16), QSize(25, 9), QSize(25, 200), QSize(500, 9)}) {
        for (const QPoint led : {QPoint(0, 0), QPoint(59, 14), QPoint(30, 7), QPoint(17, 3)}) {
            QTest::addRow("%dx%d, LED %d,%d", size.width(), size.height(), led.x(), led.y())
                << size << led;
        }
    }
}

// Each pixel shows the LEDs it covers: one lit LED lights the pixel where it lies and
// nothing else, so a tiny window is a thumbnail of the picture.
void TestWidgetDrawing::fewerPixelsThanLeds() {
    if (w->devicePixelRatioF() != 1) {
        QSKIP("read in device pixels at ratio 1");
    }
    QFETCH(QSize, size);
    QFETCH(QPoint, led);
    w->SetColumns(60);
    w->SetRows(15);
    w->resize(size);
    w->SetLed(led.x(), led.y(), true);
    const QImage image = shoot(*w).image;
    const QRect grid = image.rect().adjusted(1, 1, -1, -1);
    QList<QPoint> lit;
    for (int y = grid.top(); y <= grid.bottom(); ++y) {
        for (int x = grid.left(); x <= grid.right(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            QVERIFY(c == rgbOf(0x00FF00) || c == rgbOf(0x008000)); // no background between
            if (c == rgbOf(0x00FF00)) {
                lit.append(QPoint(x, y));
            }
        }
    }
    // An LED longer than a pixel lights all of its cell, and nothing past it.
    const double pitchX = grid.width() / 60.0;
    const double pitchY = grid.height() / 15.0;
    QVERIFY(lit.size() >= std::max(1.0, std::floor(pitchX)) * std::max(1.0, std::floor(pitchY)));
    const QPointF expected(grid.left() + (led.x() + 0.5) * pitchX,
                           grid.top() + (led.y() + 0.5) * pitchY);
    // Cells start on whole pixels: one pixel of slack.
    const auto slack = [](double pitch) { return pitch < 1 ? 1 : pitch / 2 + 1; };
    for (const QPoint& p : lit) {
        QVERIFY2(std::abs(p.x() + 0.5 - expected.x()) <= slack(pitchX) &&
                     std::abs(p.y() + 0.5 - expected.y()) <= slack(pitchY),
                 qPrintable(QStringLiteral("lit at %1,%2").arg(p.x()).arg(p.y())));
    }
    // A change shows in the thumbnail too, and leaves it dark.
    w->SetLed(led.x(), led.y(), false);
    const QImage dark = shoot(*w).image;
    for (const QPoint& p : lit) {
        QCOMPARE(dark.pixel(p) & 0xFFFFFF, rgbOf(0x008000));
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
    const qreal dpr = w->devicePixelRatioF();
    // Small pieces of it, read where they lie: all of it would not fit in memory.
    auto colourAt = [&](QPoint p) {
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
    // The grid ends where the frame of one device pixel begins.
    const int frame = int(std::lround(dpr));
    auto gridEnd = [&](int side) {
        return int(std::ceil((std::lround(side * dpr) - frame) / dpr)) - 1;
    };
    QCOMPARE(w->LedRect(59, 14).bottomRight(),
             QPoint(gridEnd(size.width()), gridEnd(size.height())));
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
void TestWidgetDrawing::styleSheetsLeaveTheLookAlone_data() {
    QTest::addColumn<unsigned>("backColor");
    QTest::addColumn<bool>("onParent");
    QTest::newRow("own colour, on the widget") << 0x404040u << false;
    QTest::newRow("own colour, on the parent") << 0x404040u << true;
    QTest::newRow("system colour, on the widget") << 0x8000000Fu << false;
    QTest::newRow("system colour, on the parent") << 0x8000000Fu << true;
}

// The widget paints itself in its own colours: a style sheet's background, colour and
// border change no pixel of it, its own or a parent's, whatever colour it has.
void TestWidgetDrawing::styleSheetsLeaveTheLookAlone() {
    QFETCH(unsigned, backColor);
    QFETCH(bool, onParent);
    QWidget parent;
    w->setParent(&parent);
    w->SetBackColor(backColor);
    w->SetLed(1, 1, true);
    const QImage before = shoot(*w).image;
    const QString sheet = QStringLiteral(
        "background-color: red; color: blue; border: 3px solid yellow; selection-color: red;");
    (onParent ? static_cast<QWidget&>(parent) : static_cast<QWidget&>(*w)).setStyleSheet(sheet);
    QCoreApplication::processEvents();
    QCOMPARE(shoot(*w).image, before);
    w->setParent(nullptr);
}

#include "test_widget_drawing.moc"
