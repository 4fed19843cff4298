// The LED widget as assistive technology sees it: role, name, the text it printed and
// the cells a program offers. Its events need a platform with an accessibility bridge;
// the test over the bus (tests/accessibility) counts them.
#include <Glimmra/usrGlimmra.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {

// Two of the four cells: a checked one at the top left, a missing one at the bottom right.
class TwoByTwo final : public glimmra::AccessibleCells {
public:
    int rowCount() const override { return 2; }
    int columnCount() const override { return 2; }
    bool hasCell(int row, int column) const override { return !(row == 1 && column == 1); }
    QString cellName(int row, int column) const override {
        return QStringLiteral("%1/%2").arg(row).arg(column);
    }
    bool checkable() const override { return true; }
    bool checked(int row, int column) const override { return (row == 0 && column == 0) == on; }
    bool on = true;
};

} // namespace

class TestWidgetAccessible : public QObject {
    Q_OBJECT

private slots:
    void aDisplayReadsAsItsText() {
        usrGlimmra w;
        w.SetColumns(60);
        w.SetRows(16);
        w.PrintText(0, 8, QStringLiteral("Welt"));
        w.PrintText(0, 0, QStringLiteral("Hallo"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::StaticText);
        QVERIFY(a->textInterface());
        QCOMPARE(a->textInterface()->text(0, -1), QStringLiteral("Hallo\nWelt"));
        QCOMPARE(a->textInterface()->characterCount(), 10);
        // Without a name of its own it is named by what it shows; a set name wins.
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Hallo Welt"));
        w.setAccessibleName(QStringLiteral("Anzeige"));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Anzeige"));
        w.setAccessibleDescription(QStringLiteral("zwei Zeilen"));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("zwei Zeilen"));
        glimmra::SetAccessibleRole(w, QAccessible::Graphic);
        QCOMPARE(a->role(), QAccessible::Graphic);
    }

    // Each character's box is its cell's LEDs on the screen; a point gives it back. A
    // given text finds the printed characters where they stand in it.
    void charactersHaveTheirCellsBoxes_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QRect>("leds");
        // Printed: "Hallo" at row 0, column 0; "Welt" at row 8, column 12.
        QTest::newRow("first") << QString() << 0 << QRect(0, 0, 6, 8);
        QTest::newRow("last of a line") << QString() << 4 << QRect(24, 0, 6, 8);
        QTest::newRow("newline") << QString() << 5 << QRect();
        QTest::newRow("second line") << QString() << 6 << QRect(12, 8, 6, 8);
        QTest::newRow("given, shown")
            << QStringLiteral("Guten Tag, Welt!") << 12 << QRect(18, 8, 6, 8);
        QTest::newRow("given, not shown") << QStringLiteral("Guten Tag, Welt!") << 0 << QRect();
        // A blinking colon is off: the line still stands where most of it agrees.
        QTest::newRow("given, colon off")
            << QStringLiteral("Hallo:Welt") << 3 << QRect(18, 0, 6, 8);
    }
    void charactersHaveTheirCellsBoxes() {
        QFETCH(QString, given);
        QFETCH(int, offset);
        QFETCH(QRect, leds);
        usrGlimmra w;
        w.SetColumns(60);
        w.SetRows(16);
        w.resize(600, 160);
        w.PrintText(12, 8, QStringLiteral("Welt"));
        w.PrintText(0, 0,
                    given.contains(':') ? QStringLiteral("Hallo Welt") : QStringLiteral("Hallo"));
        glimmra::SetAccessibleText(w, given);
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&w)->textInterface();
        const QRect box = text->characterRect(offset);
        if (leds.isNull()) {
            QVERIFY(box.isEmpty());
            return;
        }
        const QRect expected(w.mapToGlobal(w.LedRect(leds.left(), leds.top()).topLeft()),
                             w.mapToGlobal(w.LedRect(leds.right(), leds.bottom()).bottomRight()));
        QCOMPARE(box, expected);
        QCOMPARE(text->offsetAtPoint(box.center()), offset);
    }

    void aLabelNamesItsBuddy() {
        QWidget window;
        auto* w = new usrGlimmra(&window);
        auto* label = new QLabel(QStringLiteral("&Position"), &window);
        label->setBuddy(w);
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name),
                 QStringLiteral("Position"));
    }

    void cellsMakeATable() {
        usrGlimmra w;
        w.SetColumns(2);
        w.SetRows(2);
        auto cells = std::make_shared<TwoByTwo>();
        glimmra::SetAccessibleCells(w, cells);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
        QCOMPARE(a->role(), QAccessible::Table);
        QVERIFY(!a->textInterface());
        QAccessibleTableInterface* table = a->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(a->childCount(), 3);
        QVERIFY(!table->cellAt(1, 1));
        QAccessibleInterface* cell = table->cellAt(1, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("1/0"));
        QCOMPARE(cell->role(), QAccessible::CheckBox);
        QCOMPARE(a->indexOfChild(cell), 2);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
        QVERIFY(table->cellAt(0, 0)->state().checked);
        QVERIFY(!cell->state().checked);
        QCOMPARE(cell->rect().size(), w.LedRect(0, 1).size());
        // The cells are asked afresh each time.
        cells->on = false;
        QVERIFY(table->cellAt(1, 0)->state().checked);
    }

    void aWidgetGoesWhileItsInterfaceIsAsked() {
        // The interface and its cells outlive nothing: no read of a widget half gone.
        auto w = std::make_unique<usrGlimmra>();
        glimmra::SetAccessibleCells(*w, std::make_shared<TwoByTwo>());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.get());
        QVERIFY(a->child(0));
        glimmra::NotifyAccessibleCellFocus(*w, 0, 1);
        w.reset();
        QTest::qWait(300);
    }
};

QTEST_MAIN(TestWidgetAccessible)
#include "test_widget_accessible.moc"
