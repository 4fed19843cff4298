// The same LEDs drawn by the widget and by the QML item, at 2 to 14 pixels a LED, in
// every shape: the grid measured from the pixels of each (where each LED's cell, body,
// rim and the gaps begin and end along lines through the LEDs) agrees within a pixel.
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTest>
#include <memory>

namespace {

// What a pixel shows: the background, or the inside or the rim of a lit or an unlit LED.
enum Part { Back, LitFill, LitRim, UnlitFill, UnlitRim };

constexpr QRgb backColour = 0x000000;
constexpr QRgb litFill = 0xFF2020;
constexpr QRgb litRim = 0xFFC0C0;
constexpr QRgb unlitFill = 0x204020;
constexpr QRgb unlitRim = 0x60A060;

Part partOf(QRgb c) {
    // Soft edges blend two colours: the nearest one names the pixel.
    static constexpr std::pair<QRgb, Part> parts[] = {{backColour, Back},
                                                      {litFill, LitFill},
                                                      {litRim, LitRim},
                                                      {unlitFill, UnlitFill},
                                                      {unlitRim, UnlitRim}};
    int best = INT_MAX;
    Part part = Back;
    for (const auto& [colour, p] : parts) {
        const int d = std::abs(qRed(c) - qRed(colour)) + std::abs(qGreen(c) - qGreen(colour)) +
                      std::abs(qBlue(c) - qBlue(colour));
        if (d < best) {
            best = d;
            part = p;
        }
    }
    return part;
}

struct Run {
    Part part;
    int start;
    int length;
};

// The runs of one part along a line of pixels, horizontal or vertical.
std::vector<Run> runsAlong(const QImage& image, bool across, int at) {
    std::vector<Run> runs;
    const int n = across ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const Part p = partOf(across ? image.pixel(i, at) : image.pixel(at, i));
        if (!runs.empty() && runs.back().part == p) {
            ++runs.back().length;
        } else {
            runs.push_back({p, i, 1});
        }
    }
    return runs;
}

// A frame line outside, and a checkerboard of lit and unlit LEDs so that tiled
// rectangles still show where each cell ends.
constexpr int columns = 9;
constexpr int rows = 4;

void printPattern(QObject& target, const char* setLed) {
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            QMetaObject::invokeMethod(&target, setLed, Q_ARG(int, x), Q_ARG(int, y),
                                      Q_ARG(bool, (x + y) % 2 == 0));
        }
    }
}

} // namespace

class TestQuickPixels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameGrid_data();
    void sameGrid();
    void changesReachTheScreen();
    void resizedWhileShown();

private:
    QImage widgetPicture(int shape, int drawWidth, const QSize& size);
    QImage itemPicture(int shape, int drawWidth, const QSize& size);
};

void TestQuickPixels::sameGrid_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("drawWidth");
    for (int shape = 0; shape < 4; ++shape) {
        for (int pitch = 2; pitch <= 14; ++pitch) {
            for (int drawWidth : {1, 2}) {
                QTest::addRow("shape %d, %d px, rim %d", shape, pitch, drawWidth)
                    << shape << pitch << drawWidth;
            }
        }
    }
}

QImage TestQuickPixels::widgetPicture(int shape, int drawWidth, const QSize& size) {
    usrGlimmra w;
    w.SetColumns(columns);
    w.SetRows(rows);
    w.SetShape(shape);
    w.SetDrawWidth(drawWidth);
    w.setBackColor(QColor::fromRgb(backColour));
    w.setLedHighBackColor(QColor::fromRgb(litFill));
    w.setLedHighBorderColor(QColor::fromRgb(litRim));
    w.setLedLoBackColor(QColor::fromRgb(unlitFill));
    w.setLedLoBorderColor(QColor::fromRgb(unlitRim));
    printPattern(w, "SetLed");
    w.resize(size);
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage TestQuickPixels::itemPicture(int shape, int drawWidth, const QSize& size) {
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(GLIMMRA_QML_BUILD_DIR));
    QQmlComponent component(view.engine());
    component.setData("import Glimmra\nLedMatrix {}", QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    if (!item) {
        qWarning() << component.errors();
        return {};
    }
    item->setProperty("columns", columns);
    item->setProperty("rows", rows);
    item->setProperty("shape", shape);
    item->setProperty("drawWidth", drawWidth);
    item->setProperty("backColor", QColor::fromRgb(backColour));
    item->setProperty("ledHighBackColor", QColor::fromRgb(litFill));
    item->setProperty("ledHighBorderColor", QColor::fromRgb(litRim));
    item->setProperty("ledLoBackColor", QColor::fromRgb(unlitFill));
    item->setProperty("ledLoBorderColor", QColor::fromRgb(unlitRim));
    printPattern(*item, "setLed");
    item->setSize(size);
    item->setParentItem(view.contentItem());
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        return {};
    }
    // The renderer the test was started for, not a fallback.
    const QByteArray wanted = qgetenv("GLIMMRA_EXPECT_GRAPHICS");
    const QSGRendererInterface::GraphicsApi api = view.rendererInterface()->graphicsApi();
    if ((wanted == "software" && api != QSGRendererInterface::Software) ||
        (wanted == "opengl" && api != QSGRendererInterface::OpenGL)) {
        qWarning() << "drawn with" << api << "rather than" << wanted;
        return {};
    }
    return view.grabWindow().convertToFormat(QImage::Format_RGB32);
}

void TestQuickPixels::sameGrid() {
    QFETCH(int, shape);
    QFETCH(int, pitch);
    QFETCH(int, drawWidth);
    // Half a LED more than the pitch gives, so that cells differ by a pixel.
    const QSize size(columns * pitch + pitch / 2 + 2, rows * pitch + 2);
    const QImage widget = widgetPicture(shape, drawWidth, size);
    const QImage item = itemPicture(shape, drawWidth, size);
    QVERIFY(!item.isNull());
    QCOMPARE(item.size(), widget.size());
    // Lines through the middle of the first, a middle and the last LED, both ways,
    // measured on the widget's picture.
    const qreal dpr = static_cast<qreal>(widget.width()) / size.width();
    const int frame = static_cast<int>(std::lround(dpr));
    const int w = widget.width() - 2 * frame;
    const int h = widget.height() - 2 * frame;
    // The line through an LED's cell that crosses most LED pixels: its middle, or
    // beside it where a small body leaves the middle line to the gap.
    auto through = [&](bool across, int i, int count, int length) {
        const int first = frame + i * length / count;
        const int last = frame + (i + 1) * length / count - 1;
        int best = first;
        long most = -1;
        for (int at = first; at <= last; ++at) {
            long lit = 0;
            for (const Run& r : runsAlong(widget, across, at)) {
                lit += r.part == Back ? 0 : r.length;
            }
            // Ties go to the line nearest the middle.
            if (lit > most || (lit == most && std::abs(2 * at - first - last) <
                                                  std::abs(2 * best - first - last))) {
                most = lit;
                best = at;
            }
        }
        return best;
    };
    int compared = 0;
    for (const bool across : {true, false}) {
        const int count = across ? rows : columns;
        for (const int i : {0, count / 2, count - 1}) {
            const int at = through(across, i, count, across ? h : w);
            const std::vector<Run> a = runsAlong(widget, across, at);
            const std::vector<Run> b = runsAlong(item, across, at);
            const QByteArray where =
                QByteArray(across ? "row" : "column") + " line at " + QByteArray::number(at);
            QVERIFY2(a.size() == b.size(), where + ": " + QByteArray::number(a.size()) +
                                               " runs by the widget, " +
                                               QByteArray::number(b.size()) + " by the item");
            for (std::size_t k = 0; k < a.size(); ++k) {
                QVERIFY2(a[k].part == b[k].part, where + ": run " + QByteArray::number(k));
                QVERIFY2(std::abs(a[k].start - b[k].start) <= 1 &&
                             std::abs(a[k].length - b[k].length) <= 1,
                         where + ": run " + QByteArray::number(k) + " at " +
                             QByteArray::number(a[k].start) + "+" +
                             QByteArray::number(a[k].length) + " by the widget, " +
                             QByteArray::number(b[k].start) + "+" +
                             QByteArray::number(b[k].length) + " by the item");
            }
            // Every LED of the line shows: at least one run of a lit or unlit part each.
            const auto leds = std::count_if(a.begin(), a.end(), [](const Run& r) {
                return r.part == LitFill || r.part == UnlitFill || r.part == LitRim ||
                       r.part == UnlitRim;
            });
            QVERIFY2(leds >= (across ? columns : rows), where + ": LEDs missing");
            ++compared;
        }
    }
    QCOMPARE(compared, 6);
}

void TestQuickPixels::changesReachTheScreen() {
    // A grid wider and higher than a tile: what changes after the first frame reaches
    // the screen in every tile it touches, and nothing else is lost.
    constexpr int pitch = 6;
    const QSize size(100 * pitch + 2, 30 * pitch + 2);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(GLIMMRA_QML_BUILD_DIR));
    QQmlComponent component(view.engine());
    component.setData("import Glimmra\nLedMatrix { columns: 100; rows: 30 }", QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    QVERIFY(item);
    item->setSize(size);
    item->setParentItem(view.contentItem());
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.grabWindow();

    usrGlimmra widget;
    widget.SetColumns(100);
    widget.SetRows(30);
    widget.resize(size);
    auto both = [&](auto change) {
        change(static_cast<QObject&>(*item), "setLed", "printText");
        change(static_cast<QObject&>(widget), "SetLed", "PrintText");
    };
    // LEDs on both sides of tile edges, then a text moved along a line, step by step.
    for (const QPoint& p : {QPoint(42, 10), QPoint(43, 10), QPoint(0, 0), QPoint(99, 29),
                            QPoint(85, 21), QPoint(50, 11)}) {
        both([&](QObject& o, const char* setLed, const char*) {
            QMetaObject::invokeMethod(&o, setLed, Q_ARG(int, p.x()), Q_ARG(int, p.y()),
                                      Q_ARG(bool, true));
        });
        view.grabWindow();
    }
    for (int x = 30; x > 20; --x) {
        both([&](QObject& o, const char*, const char* printText) {
            QMetaObject::invokeMethod(&o, printText, Q_ARG(int, x), Q_ARG(int, 12),
                                      Q_ARG(QString, QStringLiteral("Moving text")));
        });
        view.grabWindow();
    }
    const QImage shown = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), drawn.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            differing += shown.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
        }
    }
    QCOMPARE(differing, 0);
}

void TestQuickPixels::resizedWhileShown() {
    // A new size lays the tiles out anew under a renderer that already drew the old ones.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(GLIMMRA_QML_BUILD_DIR));
    QQmlComponent component(view.engine());
    component.setData("import Glimmra\nLedMatrix { columns: 40; rows: 7 }", QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    QVERIFY(item);
    QMetaObject::invokeMethod(item, "printText", Q_ARG(int, 1), Q_ARG(int, 0),
                              Q_ARG(QString, QStringLiteral("Größe")));
    item->setParentItem(view.contentItem());
    item->setSize(QSize(402, 72));
    view.resize(402, 72);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.grabWindow();
    for (const QSize& size : {QSize(602, 142), QSize(203, 37), QSize(1202, 160)}) {
        item->setSize(size);
        view.resize(size);
        // An X server answers a new size later: until then the old picture is grabbed.
        const QSize device = (QSizeF(size) * view.devicePixelRatio()).toSize();
        QImage shown;
        QTRY_COMPARE((shown = view.grabWindow()).size(), device);
        shown = shown.convertToFormat(QImage::Format_RGB32);
        usrGlimmra widget;
        widget.SetColumns(40);
        widget.SetRows(7);
        widget.PrintText(1, 0, QStringLiteral("Größe"));
        widget.resize(size);
        const QImage drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), drawn.size());
        QVERIFY2(shown == drawn,
                 qPrintable(QStringLiteral("at %1 x %2").arg(size.width()).arg(size.height())));
    }
}

QTEST_MAIN(TestQuickPixels)
#include "test_quick_pixels.moc"
