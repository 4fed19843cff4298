// The tool strip: CLS, the arrows, the tool a click uses, and the pending-event order.
#include "window_fixture.h"

using dotpaint_test::Window;
using Kind = testsupport::ScriptedDialogs::Kind;

class TestTools : public QObject {
    Q_OBJECT

private slots:
    void startsWithDrawMarked();
    void clearWithTool_data();
    void clearWithTool();
    void backgroundChangesNothingUntilClear();
    void arrowsMoveThePicture_data();
    void arrowsMoveThePicture();
    void arrowKeepsTextTool();
    void waitingCanvasEventUsesOldTool();
    void waitingTextClickUsesOldTool();
};

void TestTools::startsWithDrawMarked() {
    Window w;
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
    QCOMPARE(w.markerRow(), 0);
    QVERIFY(!w->usrGlimmra1->DoubleWidth());
    QVERIFY(!w->usrGlimmra1->DoubleHeight());
}

void TestTools::clearWithTool_data() {
    QTest::addColumn<int>("tool");
    QTest::newRow("DRAW") << 0;
    QTest::newRow("TEXT") << 1;
}

void TestTools::clearWithTool() {
    QFETCH(int, tool);
    Window w;
    // A picture of paint and text, then white picked as background with Shift.
    Window::click(w->usrGlimmra1, 3, 3, Qt::LeftButton);
    w.tool(1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("X"));
    Window::click(w->usrGlimmra1, 60, 60, Qt::LeftButton);
    QVERIFY(Window::litCount(*w->usrGlimmra1) > 0);
    Window::click(w->usrGlimmra4, 35, 5, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(w->shFrameColor->FillColor(), 0x00FFFFFFu);
    w.tool(tool);

    w.tool(2);
    QCOMPARE(w.markerRow(), 2);
    QCOMPARE(w->CurrentTool(), tool);
    QCOMPARE(w->usrGlimmra1->LedLoBackColor(), 0x00FFFFFFu);
    QCOMPARE(w->usrGlimmra1->LedLoBorderColor(), 0x00FFFFFFu);
    QCOMPARE(Window::litCount(*w->usrGlimmra1), 0);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(3, 3), 0x00FFFFFFu); // own colours dropped
    const QImage image = w->usrGlimmra1->grab().toImage();
    for (const QPoint p : {QPoint(3, 3), QPoint(61, 62), QPoint(119, 119)}) {
        QCOMPARE(image.pixelColor(w->usrGlimmra1->LedRect(p.x(), p.y()).center()),
                 QColor(Qt::white));
    }

    const int asked = w.dialogs.count(Kind::Input);
    w.dialogs.inputAnswers.push_back(std::nullopt);
    Window::click(w->usrGlimmra1, 9, 9, Qt::LeftButton);
    QCOMPARE(w.markerRow(), 0);
    if (tool == 0) {
        QCOMPARE(w->usrGlimmra1->GetLedBackColor(9, 9), 0x00FFFF00u);
        QCOMPARE(w.dialogs.count(Kind::Input), asked);
    } else {
        QCOMPARE(w.dialogs.count(Kind::Input), asked + 1);
        QCOMPARE(w->usrGlimmra1->GetLedBackColor(9, 9), 0x00FFFFFFu);
    }
}

void TestTools::backgroundChangesNothingUntilClear() {
    Window w;
    Window::click(w->usrGlimmra1, 8, 8, Qt::RightButton);
    Window::click(w->usrGlimmra4, 0, 5, Qt::RightButton, Qt::ShiftModifier);
    QCOMPARE(w->shFrameColor->FillColor(), 0x000000FFu);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(8, 8), 0x00E0E0E0u);
    QCOMPARE(w->usrGlimmra1->LedLoBackColor(), platform::buttonFaceColor);
    // The next right-button painting uses it.
    Window::click(w->usrGlimmra1, 9, 8, Qt::RightButton);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(9, 8), 0x000000FFu);
}

void TestTools::arrowsMoveThePicture_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("up") << 3 << 0 << -1;
    QTest::newRow("down") << 4 << 0 << 1;
    QTest::newRow("right") << 5 << 1 << 0;
    QTest::newRow("left") << 6 << -1 << 0;
}

void TestTools::arrowsMoveThePicture() {
    QFETCH(int, index);
    QFETCH(int, dx);
    QFETCH(int, dy);
    Window w;
    // The arrow caption is the font the system matched: the outlined arrows at 8.25 pt.
    const QFontInfo caption(w->cmdTools[static_cast<std::size_t>(index)]->font());
    QCOMPARE(caption.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(caption.pointSizeF(), 8.25);
    Window::click(w->usrGlimmra1, 40, 40, Qt::LeftButton);
    Window::click(w->usrGlimmra1, 41, 40, Qt::RightButton);
    w.tool(1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("I"));
    Window::click(w->usrGlimmra1, 60, 60, Qt::LeftButton);
    usrGlimmra expected;
    expected.SetColumns(120);
    expected.SetRows(120);
    expected.PrintText(60 + dx, 60 + dy, QStringLiteral("I"));

    w.tool(index);
    QCOMPARE(w.markerRow(), index);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(40 + dx, 40 + dy), 0x00FFFF00u);
    QCOMPARE(w->usrGlimmra1->GetLedBorderColor(40 + dx, 40 + dy), 0x00400000u);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(41 + dx, 40 + dy), 0x00E0E0E0u);
    QVERIFY(Window::sameLit(*w->usrGlimmra1, expected));
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
}

void TestTools::arrowKeepsTextTool() {
    Window w;
    Window::click(w->usrGlimmra1, 10, 10, Qt::LeftButton);
    w.tool(1);
    w.tool(4);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(10, 11), 0x00FFFF00u);
    QCOMPARE(w.markerRow(), 4);
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolText);
    // The marker stays beside the arrow until the text question is answered.
    Window::move(w->usrGlimmra1, 20, 20, Qt::LeftButton);
    QCOMPARE(w.markerRow(), 4);
    w.dialogs.inputAnswers.push_back(QStringLiteral("A"));
    Window::click(w->usrGlimmra1, 20, 20, Qt::LeftButton);
    QCOMPARE(w.dialogs.count(Kind::Input), 1);
    QVERIFY(Window::litCount(*w->usrGlimmra1) > 0);
    QCOMPARE(w.markerRow(), 0);
}

void TestTools::waitingCanvasEventUsesOldTool() {
    // A press already queued when TEXT is pressed is handled inside the button's
    // handler, still with DRAW: it paints and asks nothing.
    Window w;
    const QPointF at = Window::centre(w->usrGlimmra1, 25, 35);
    QCoreApplication::postEvent(w->usrGlimmra1,
                                new QMouseEvent(QEvent::MouseButtonPress, at,
                                                w->usrGlimmra1->mapToGlobal(at), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    w.tool(1);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(25, 35), 0x00FFFF00u);
    QCOMPARE(w.dialogs.count(Kind::Input), 0);
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolText);
    // The waiting DRAW press put the marker back on row 0 after TEXT had marked row 1.
    QCOMPARE(w.markerRow(), 0);
}

void TestTools::waitingTextClickUsesOldTool() {
    // The canvas selects DRAW after a TEXT click; a press waiting by then still gets
    // the text question.
    Window w;
    w.tool(1);
    const QPointF at = Window::centre(w->usrGlimmra1, 0, 50);
    w.dialogs.inputAnswers.push_back(QStringLiteral("A"));
    w.dialogs.inputAnswers.push_back(QStringLiteral("B"));
    QCoreApplication::postEvent(w->usrGlimmra1,
                                new QMouseEvent(QEvent::MouseButtonPress, at,
                                                w->usrGlimmra1->mapToGlobal(at), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    w->usrGlimmra1_MouseDown(1, 0, 0.0f, 0.0f);
    QCOMPARE(w.dialogs.count(Kind::Input), 2);
    usrGlimmra expected;
    expected.SetColumns(120);
    expected.SetRows(120);
    expected.PrintText(0, 0, QStringLiteral("A"));
    expected.PrintText(0, 50, QStringLiteral("B"));
    QVERIFY(Window::sameLit(*w->usrGlimmra1, expected));
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
}

QTEST_MAIN(TestTools)
#include "test_dotpaint_tools.moc"
