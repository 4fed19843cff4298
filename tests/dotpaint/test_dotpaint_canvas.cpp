// Painting and writing on the canvas through real mouse events, and the position display.
#include "window_fixture.h"

using dotpaint_test::Window;
using Kind = testsupport::ScriptedDialogs::Kind;

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void leftPressPaintsStartColoursAndShowsPosition();
    void rightPressPaintsBackgroundColour();
    void moveButtons_data();
    void moveButtons();
    void dragPaintsOneLedPerEventWithGaps();
    void pressOffTheGridDoesNothingHarmful();
    void markerRepair_data();
    void markerRepair();
    void textWrittenAtClickedLed();
    void textUnanswered_data();
    void textUnanswered();
    void drawingAgainAfterText();
    void doubleWidthAppliesToLaterText();
};

void TestCanvas::leftPressPaintsStartColoursAndShowsPosition() {
    Window w;
    QVERIFY(w.showsPosition(QString(), QString())); // blank until the first event
    Window::click(w->usrGlimmra1, 10, 20, Qt::LeftButton);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(10, 20), 0x00FFFF00u);
    QCOMPARE(w->usrGlimmra1->GetLedBorderColor(10, 20), 0x00400000u);
    QVERIFY(!w->usrGlimmra1->GetLed(10, 20)); // painting never lights
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(11, 20), platform::buttonFaceColor);
    QVERIFY(w.showsPosition(QStringLiteral("x= 10"), QStringLiteral("y= 20")));

    // The painted LED shows its colours, its unpainted neighbour the button face.
    const QImage image = w->usrGlimmra1->grab().toImage();
    QCOMPARE(image.pixelColor(Window::centre(w->usrGlimmra1, 10, 20)), QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(image.pixelColor(Window::centre(w->usrGlimmra1, 11, 20)),
             platform::toQColor(platform::buttonFaceColor));
}

void TestCanvas::rightPressPaintsBackgroundColour() {
    Window w;
    Window::click(w->usrGlimmra1, 3, 119, Qt::RightButton);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(3, 119), 0x00E0E0E0u);
    QCOMPARE(w->usrGlimmra1->GetLedBorderColor(3, 119), 0x00E0E0E0u);
    QVERIFY(w.showsPosition(QStringLiteral("x=  3"), QStringLiteral("y=119")));
}

void TestCanvas::moveButtons_data() {
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<bool>("painted");
    QTest::addColumn<quint32>("inner");
    QTest::newRow("none") << Qt::MouseButtons(Qt::NoButton) << false << 0u;
    QTest::newRow("left") << Qt::MouseButtons(Qt::LeftButton) << true << 0x00FFFF00u;
    QTest::newRow("right") << Qt::MouseButtons(Qt::RightButton) << true << 0x00E0E0E0u;
    QTest::newRow("middle") << Qt::MouseButtons(Qt::MiddleButton) << false << 0u;
    QTest::newRow("left and right")
        << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton) << false << 0u;
}

void TestCanvas::moveButtons() {
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(bool, painted);
    QFETCH(quint32, inner);
    Window w;
    Window::move(w->usrGlimmra1, 42, 7, buttons);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(42, 7), painted ? inner : platform::buttonFaceColor);
    QVERIFY(w.showsPosition(QStringLiteral("x= 42"), QStringLiteral("y=  7")));
}

void TestCanvas::dragPaintsOneLedPerEventWithGaps() {
    Window w;
    Window::press(w->usrGlimmra1, 10, 10, Qt::LeftButton);
    Window::move(w->usrGlimmra1, 11, 10, Qt::LeftButton);
    Window::move(w->usrGlimmra1, 15, 12, Qt::LeftButton);
    Window::release(w->usrGlimmra1, 15, 12, Qt::LeftButton);
    for (const QPoint p : {QPoint(10, 10), QPoint(11, 10), QPoint(15, 12)}) {
        QCOMPARE(w->usrGlimmra1->GetLedBackColor(p.x(), p.y()), 0x00FFFF00u);
    }
    // Nothing between the events.
    for (const QPoint p : {QPoint(12, 10), QPoint(13, 11), QPoint(14, 11), QPoint(14, 12)}) {
        QCOMPARE(w->usrGlimmra1->GetLedBackColor(p.x(), p.y()), platform::buttonFaceColor);
    }
    QVERIFY(w.showsPosition(QStringLiteral("x= 15"), QStringLiteral("y= 12")));
}

void TestCanvas::pressOffTheGridDoesNothingHarmful() {
    // A drag that leaves the canvas reports LEDs off the grid; the display shows them.
    Window w;
    w->usrGlimmra1_MouseMove(1, 0, -3.0f, 130.0f);
    w->usrGlimmra1_MouseDown(2, 0, 1234.0f, -1.0f);
    QVERIFY(w.showsPosition(QStringLiteral("x=234"), QStringLiteral("y= -1")));
    QCOMPARE(Window::litCount(*w->usrGlimmra1), 0);
}

void TestCanvas::markerRepair_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<quint32>("inner");
    QTest::newRow("left") << Qt::LeftButton << 0x00FFFF00u;
    QTest::newRow("right") << Qt::RightButton << 0x00E0E0E0u;
    QTest::newRow("middle paints nothing") << Qt::MiddleButton << platform::buttonFaceColor;
}

void TestCanvas::markerRepair() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(quint32, inner);
    Window w;
    QCOMPARE(w.markerRow(), 0);
    w.tool(5); // an arrow
    QCOMPARE(w.markerRow(), 5);
    // A move does not look at the marker.
    Window::move(w->usrGlimmra1, 1, 1, Qt::NoButton);
    QCOMPARE(w.markerRow(), 5);
    Window::click(w->usrGlimmra1, 30, 40, button);
    QCOMPARE(w.markerRow(), 0);
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(30, 40), inner);
}

void TestCanvas::textWrittenAtClickedLed() {
    Window w;
    w.tool(1);
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolText);
    QCOMPARE(w.markerRow(), 1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("Hä!"));
    Window::click(w->usrGlimmra1, 10, 20, Qt::LeftButton);

    QCOMPARE(w.dialogs.count(Kind::Input), 1);
    QCOMPARE(w.dialogs.calls.constFirst().caption, QStringLiteral("dotpaint"));
    QCOMPARE(w.dialogs.calls.constFirst().text, QStringLiteral("Bitte Text eingeben"));
    usrGlimmra expected;
    expected.SetColumns(120);
    expected.SetRows(120);
    expected.PrintText(10, 20, QStringLiteral("Hä!"));
    QVERIFY(Window::sameLit(*w->usrGlimmra1, expected));
    QVERIFY(Window::litCount(*w->usrGlimmra1) > 0);
    // Shown in the swatch colours: cyan LEDs with dark blue rims.
    QCOMPARE(w->usrGlimmra1->LedHighBackColor(), w->shBackColor->FillColor());
    QCOMPARE(w->usrGlimmra1->LedHighBorderColor(), w->shBorderColor->FillColor());
    const QImage image = w->usrGlimmra1->grab().toImage();
    int x = 0;
    int y = 0;
    while (!expected.GetLed(x, y)) { // the first lit LED of the text
        x = x == 119 ? 0 : x + 1;
        y += x == 0 ? 1 : 0;
    }
    QCOMPARE(image.pixelColor(Window::centre(w->usrGlimmra1, x, y)), QColor(0x00, 0xFF, 0xFF));

    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
    QCOMPARE(w.markerRow(), 0);
    QVERIFY(w.showsPosition(QStringLiteral("x= 10"), QStringLiteral("y= 20")));
}

void TestCanvas::textUnanswered_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("left, cancelled") << Qt::LeftButton << true;
    QTest::newRow("left, empty") << Qt::LeftButton << false;
    QTest::newRow("right, cancelled") << Qt::RightButton << true;
    QTest::newRow("middle, empty") << Qt::MiddleButton << false;
}

void TestCanvas::textUnanswered() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, cancel);
    Window w;
    w.tool(1);
    w.dialogs.inputAnswers.push_back(cancel ? std::nullopt : std::optional<QString>(QString()));
    Window::click(w->usrGlimmra1, 50, 60, button);
    QCOMPARE(w.dialogs.count(Kind::Input), 1);
    QCOMPARE(Window::litCount(*w->usrGlimmra1), 0);
    // The TEXT tool paints nothing with either button.
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(50, 60), platform::buttonFaceColor);
    QCOMPARE(w->CurrentTool(), dotpaint::frmMain::toolDraw);
    QCOMPARE(w.markerRow(), 0);
}

void TestCanvas::drawingAgainAfterText() {
    Window w;
    w.tool(1);
    // With TEXT a drag only shows the position.
    Window::move(w->usrGlimmra1, 5, 5, Qt::LeftButton);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(5, 5), platform::buttonFaceColor);
    QVERIFY(w.showsPosition(QStringLiteral("x=  5"), QStringLiteral("y=  5")));
    w.dialogs.inputAnswers.push_back(QStringLiteral("A"));
    Window::click(w->usrGlimmra1, 0, 0, Qt::LeftButton);
    Window::press(w->usrGlimmra1, 70, 70, Qt::LeftButton);
    Window::move(w->usrGlimmra1, 71, 70, Qt::LeftButton);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(70, 70), 0x00FFFF00u);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(71, 70), 0x00FFFF00u);
    QCOMPARE(w.dialogs.count(Kind::Input), 1);
}

void TestCanvas::doubleWidthAppliesToLaterText() {
    Window w;
    QTest::mouseClick(w->chkDW, Qt::LeftButton);
    QVERIFY(w->usrGlimmra1->DoubleWidth());
    QVERIFY(!w->usrGlimmra1->DoubleHeight());
    w.tool(1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("WM"));
    Window::click(w->usrGlimmra1, 0, 0, Qt::LeftButton);
    QTest::mouseClick(w->chkDW, Qt::LeftButton);
    QTest::mouseClick(w->chkDH, Qt::LeftButton);
    w.tool(1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("WM"));
    Window::click(w->usrGlimmra1, 0, 40, Qt::LeftButton);

    usrGlimmra expected;
    expected.SetColumns(120);
    expected.SetRows(120);
    expected.SetDoubleWidth(true);
    expected.PrintText(0, 0, QStringLiteral("WM"));
    expected.SetDoubleWidth(false);
    expected.SetDoubleHeight(true);
    expected.PrintText(0, 40, QStringLiteral("WM"));
    QVERIFY(Window::sameLit(*w->usrGlimmra1, expected));
    // The wide text reaches past the first 12 columns, the later one does not widen it.
    QVERIFY(w->usrGlimmra1->GetLed(13, 1) || w->usrGlimmra1->GetLed(14, 1));
}

QTEST_MAIN(TestCanvas)
#include "test_dotpaint_canvas.moc"
