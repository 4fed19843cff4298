// The widget as other Qt code meets it: in layouts, as a base class with its own
// Q_OBJECT, through properties and their signals, and compiled with QT_NO_KEYWORDS
// (this file is), as programs that use Boost signals build.
#include <Glimmra/usrGlimmra.h>

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <limits>

#ifndef QT_NO_KEYWORDS
#error "this test is meant to be built with QT_NO_KEYWORDS"
#endif

namespace {

// A subclass with a property of its own, as a program's own LED sign would be.
class Sign : public usrGlimmra {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY captionChanged)

public:
    QString caption() const { return caption_; }
    void setCaption(const QString& c) {
        caption_ = c;
        Q_EMIT captionChanged();
    }

Q_SIGNALS:
    void captionChanged();

private:
    QString caption_;
};

// A sender for string-based connects.
class Trigger : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void fire();
};

} // namespace

class TestWidgetAsQtWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutsGiveTheHintedSize_data();
    void layoutsGiveTheHintedSize();
    void applyDesignOnASubclass();
    void propertiesTakeColoursAndChoices();
    void propertiesNotify_data();
    void propertiesNotify();
    void twipsRefuseWhatIsNoNumber_data();
    void twipsRefuseWhatIsNoNumber();
    void actionsTakeStringConnects_data();
    void actionsTakeStringConnects();
    void actionsAreInvokedByName();
};

void TestWidgetAsQtWidget::layoutsGiveTheHintedSize_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("defaults") << 6 << 8 << 1 << QSize(50, 66) << QSize(8, 10);
    QTest::newRow("a clock, no frame") << 60 << 15 << 0 << QSize(480, 120) << QSize(60, 15);
    // The minimum is one pixel a LED up to 100 pixels, below which pixels share LEDs.
    QTest::newRow("the canvas") << 120 << 120 << 1 << QSize(962, 962) << QSize(102, 102);
    // Too many LEDs for eight pixels each: fewer, still at least one.
    QTest::newRow("widest") << 1024 << 7 << 1 << QSize(1026, 9) << QSize(102, 9);
    QTest::newRow("largest") << 1024 << 1024 << 0 << QSize(1024, 1024) << QSize(100, 100);
}

void TestWidgetAsQtWidget::layoutsGiveTheHintedSize() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, borderStyle);
    QFETCH(QSize, hint);
    QFETCH(QSize, minimum);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the window follows the hint
    auto* w = new usrGlimmra;
    layout->addWidget(w);
    w->SetBorderStyle(borderStyle);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The layout takes the hint as it is told a grid changed.
    w->SetColumns(columns);
    w->SetRows(rows);
    QTRY_COMPARE(w->size(), hint);
    QCOMPARE(w->sizeHint(), hint);
    QCOMPARE(w->minimumSizeHint(), minimum);
    // A frame changes the hint too.
    w->SetBorderStyle(1);
    w->SetAppearance(1);
    const int added = borderStyle ? 2 : 4;
    QTRY_COMPARE(w->size(), hint + QSize(added, added));
}

void TestWidgetAsQtWidget::applyDesignOnASubclass() {
    Sign sign;
    sign.ApplyDesign({{"columns", 30},
                      {"ledhighbackcolor", 0x00FF00u},
                      {"backcolor", 0x8000000Fu}, // a system colour stays one
                      {"shape", 3},
                      {"caption", QStringLiteral("Abfahrt")},
                      {"windowTitle", QStringLiteral("not the widget's")}});
    QCOMPARE(sign.Columns(), 30);
    QCOMPARE(sign.LedHighBackColor(), 0x00FF00u);
    QCOMPARE(sign.BackColor(), 0x8000000Fu);
    QCOMPARE(sign.Shape(), 3);
    QCOMPARE(sign.caption(), QStringLiteral("Abfahrt"));
    QVERIFY(sign.windowTitle().isEmpty());
}

void TestWidgetAsQtWidget::propertiesTakeColoursAndChoices() {
    usrGlimmra w;
    QVERIFY(w.setProperty("LedHighBackColor", QColor(0x12, 0x34, 0x56)));
    QCOMPARE(w.LedHighBackColor(), 0x563412u);
    QCOMPARE(w.property("LedHighBackColor").value<QColor>(), QColor(0x12, 0x34, 0x56));
    QVERIFY(w.setProperty("Shape", QVariant::fromValue(usrGlimmra::Rectangle)));
    QCOMPARE(w.Shape(), 0);
    QVERIFY(w.setProperty("Shape", QStringLiteral("Circle")));
    QCOMPARE(w.Shape(), 3);
    QVERIFY(w.setProperty("MousePointer", QStringLiteral("CrossPointer")));
    QCOMPARE(w.MousePointer(), 2);
    // A number with no pointer of its own is the default one, to the getter and the
    // property alike.
    QVERIFY(w.setProperty("MousePointer", 5));
    QCOMPARE(w.MousePointer(), 0);
    QCOMPARE(w.property("MousePointer").value<usrGlimmra::Pointer>(), usrGlimmra::DefaultPointer);
    w.SetMousePointer(99);
    w.SetMousePointer(7);
    QCOMPARE(w.MousePointer(), 0);
    QCOMPARE(w.property("MousePointer").value<usrGlimmra::Pointer>(), usrGlimmra::DefaultPointer);
    QVERIFY(w.setProperty("BorderStyle", 0));
    QCOMPARE(w.BorderStyle(), 0);
    // The numeric API is unchanged.
    w.SetLedLoBackColor(0x8000000F);
    QCOMPARE(w.LedLoBackColor(), 0x8000000Fu);
}

void TestWidgetAsQtWidget::propertiesNotify_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Columns") << QByteArray("Columns") << QVariant(20);
    QTest::newRow("Rows") << QByteArray("Rows") << QVariant(3);
    QTest::newRow("BackColor") << QByteArray("BackColor") << QVariant(QColor(Qt::yellow));
    QTest::newRow("LedLoBorderColor")
        << QByteArray("LedLoBorderColor") << QVariant(QColor(Qt::cyan));
    QTest::newRow("Shape") << QByteArray("Shape") << QVariant::fromValue(usrGlimmra::Square);
    QTest::newRow("Appearance") << QByteArray("Appearance")
                                << QVariant::fromValue(usrGlimmra::Sunken);
    QTest::newRow("DrawWidth") << QByteArray("DrawWidth") << QVariant(3);
    QTest::newRow("MousePointer") << QByteArray("MousePointer")
                                  << QVariant::fromValue(usrGlimmra::CrossPointer);
    QTest::newRow("Inverted") << QByteArray("Inverted") << QVariant(true);
}

// A property editor or a binding learns of each change once, made in code or through
// the property, and of none where the value stays.
void TestWidgetAsQtWidget::propertiesNotify() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    usrGlimmra w;
    const QMetaProperty meta =
        w.metaObject()->property(w.metaObject()->indexOfProperty(property.constData()));
    QVERIFY(meta.hasNotifySignal());
    QSignalSpy spy(&w, meta.notifySignal());
    QVERIFY(w.setProperty(property.constData(), value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(w.property(property.constData()), value);
    QVERIFY(w.setProperty(property.constData(), value));
    QCOMPARE(spy.count(), 1);
}

void TestWidgetAsQtWidget::twipsRefuseWhatIsNoNumber_data() {
    QTest::addColumn<int>("side"); // 0 Left, 1 Top, 2 Width, 3 Height
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("answer"); // what the getter answers after it
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const char* names[] = {"Left", "Top", "Width", "Height"};
    for (int side = 0; side < 4; ++side) {
        QTest::addRow("%s NaN", names[side]) << side << nan << 600.0;
        QTest::addRow("%s infinity", names[side]) << side << inf << 600.0;
        QTest::addRow("%s minus infinity", names[side]) << side << -inf << 600.0;
        QTest::addRow("%s negative", names[side]) << side << -300.0 << (side < 2 ? -300.0 : 0.0);
    }
}

void TestWidgetAsQtWidget::twipsRefuseWhatIsNoNumber() {
    QFETCH(int, side);
    QFETCH(double, twips);
    QFETCH(double, answer);
    QWidget parent;
    usrGlimmra w(&parent);
    auto set = [&](double value) {
        switch (side) {
        case 0:
            return w.SetLeft(value);
        case 1:
            return w.SetTop(value);
        case 2:
            return w.SetWidth(value);
        default:
            return w.SetHeight(value);
        }
    };
    set(600);
    const QRect before = w.geometry();
    set(twips);
    const double read = side == 0   ? w.Left()
                        : side == 1 ? w.Top()
                        : side == 2 ? w.Width()
                                    : w.Height();
    QVERIFY(std::isfinite(read));
    QCOMPARE(read, answer);
    if (!std::isfinite(twips)) {
        QCOMPARE(w.geometry(), before);
    }
}

QTEST_MAIN(TestWidgetAsQtWidget)
// The LEDs lit, as "x,y" entries, for comparing whole patterns.
static QStringList litLeds(const usrGlimmra& w) {
    QStringList lit;
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            if (w.GetLed(x, y)) {
                lit << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
    }
    return lit;
}

void TestWidgetAsQtWidget::actionsTakeStringConnects_data() {
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QStringList>("lit");
    // From the LED at (1, 1) on a grid of 6 by 8.
    QTest::newRow("Clear") << QByteArray(SLOT(Clear())) << QStringList();
    QTest::newRow("RotateUp") << QByteArray(SLOT(RotateUp())) << QStringList{"1,0"};
    QTest::newRow("RotateDown") << QByteArray(SLOT(RotateDown())) << QStringList{"1,2"};
    QTest::newRow("RotateLeft") << QByteArray(SLOT(RotateLeft())) << QStringList{"0,1"};
    QTest::newRow("RotateRight") << QByteArray(SLOT(RotateRight())) << QStringList{"2,1"};
    QTest::newRow("MoveUp") << QByteArray(SLOT(MoveUp())) << QStringList{"1,0"};
    QTest::newRow("MoveDown") << QByteArray(SLOT(MoveDown())) << QStringList{"1,2"};
    QTest::newRow("MoveLeft") << QByteArray(SLOT(MoveLeft())) << QStringList{"0,1"};
    QTest::newRow("MoveRight") << QByteArray(SLOT(MoveRight())) << QStringList{"2,1"};
}

// A string-based connect and QMetaObject::invokeMethod() reach each action by name.
void TestWidgetAsQtWidget::actionsTakeStringConnects() {
    QFETCH(QByteArray, slot);
    QFETCH(QStringList, lit);
    usrGlimmra connected;
    connected.SetLed(1, 1, true);
    Trigger trigger;
    QVERIFY(QObject::connect(&trigger, SIGNAL(fire()), &connected, slot.constData()));
    Q_EMIT trigger.fire();
    QCOMPARE(litLeds(connected), lit);

    usrGlimmra invoked;
    invoked.SetLed(1, 1, true);
    const QByteArray name = slot.mid(1, slot.indexOf('(') - 1);
    QVERIFY(QMetaObject::invokeMethod(&invoked, name.constData()));
    QCOMPARE(litLeds(invoked), lit);
}

void TestWidgetAsQtWidget::actionsAreInvokedByName() {
    usrGlimmra w;
    QVERIFY(
        QMetaObject::invokeMethod(&w, "SetLed", Q_ARG(int, 2), Q_ARG(int, 3), Q_ARG(bool, true)));
    bool lit = false;
    QVERIFY(QMetaObject::invokeMethod(&w, "GetLed", Q_RETURN_ARG(bool, lit), Q_ARG(int, 2),
                                      Q_ARG(int, 3)));
    QVERIFY(lit);
    QVERIFY(QMetaObject::invokeMethod(&w, "ToggleLed", Q_RETURN_ARG(bool, lit), Q_ARG(int, 2),
                                      Q_ARG(int, 3)));
    QVERIFY(!lit);
    QVERIFY(!w.GetLed(2, 3));
    bool visible = false;
    QVERIFY(QMetaObject::invokeMethod(&w, "GetLedVisible", Q_RETURN_ARG(bool, visible),
                                      Q_ARG(int, 2), Q_ARG(int, 3)));
    QVERIFY(visible);
    QVERIFY(QMetaObject::invokeMethod(&w, "SetAllLeds", Q_ARG(bool, true)));
    QCOMPARE(litLeds(w).size(), 6 * 8);

    // Text by name draws what the direct calls draw.
    usrGlimmra direct;
    direct.PrintText(0, 0, QStringLiteral("A"));
    QVERIFY(QMetaObject::invokeMethod(&w, "PrintText", Q_ARG(int, 0), Q_ARG(int, 0),
                                      Q_ARG(QString, QStringLiteral("A"))));
    QCOMPARE(litLeds(w), litLeds(direct));
    QVERIFY(!litLeds(w).isEmpty());
    direct.PrintChar(0, 0, 'B');
    QVERIFY(
        QMetaObject::invokeMethod(&w, "PrintChar", Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(int, 'B')));
    QCOMPARE(litLeds(w), litLeds(direct));
}

#include "test_widget_as_qt_widget.moc"
