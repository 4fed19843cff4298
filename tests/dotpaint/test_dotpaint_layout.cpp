// The window's layout at its sizes, and the menus.
#include "window_fixture.h"

#include "platform/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

using dotpaint_test::Window;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// One pixel is 15 twips; sizes set in twips round to whole pixels.
constexpr double pixel = 15;

double outerWidth(const QWidget* w) {
    return platform::outerWidthTwips(w);
}
double outerHeight(const QWidget* w) {
    return platform::outerHeightTwips(w);
}
double twips(int pixels) {
    return platform::toTwips(pixels);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void startSize();
    void smallestSize();
    void smallerSnapsBack_data();
    void smallerSnapsBack();
    void maximised();
    void minimisedLeftAlone();
    void notAvailableMenus_data();
    void notAvailableMenus();
    void menuStructure();
    void aboutAndExit();
};

void TestLayout::startSize() {
    Window w;
    QCOMPARE(w->windowTitle(), QStringLiteral("QX-Glimmra-Draw"));
    QCOMPARE(twips(w->centralWidget()->width()), 8475.0);
    QCOMPARE(twips(w->centralWidget()->height()), 5820.0);
    QVERIFY(qAbs(w->usrGlimmra1->Width() - (outerWidth(w.form.get()) - 2315)) <= pixel);
    QVERIFY(qAbs(w->usrGlimmra1->Height() - (outerHeight(w.form.get()) - 2275)) <= pixel);
}

void TestLayout::smallestSize() {
    Window w;
    platform::setOuterSizeTwips(w.form.get(), 6500, 6500);
    QTRY_VERIFY(qAbs(outerHeight(w.form.get()) - 6500) <= pixel);
    QVERIFY(qAbs(outerWidth(w.form.get()) - 6500) <= pixel);
    QVERIFY(qAbs(w->usrGlimmra1->Width() - 4185) <= pixel);
    QVERIFY(qAbs(w->usrGlimmra1->Height() - 4225) <= pixel);
    QVERIFY(qAbs(twips(w->fraColor->y()) - 4625) <= pixel);
    QCOMPARE(w->fraColorSelection->y(), w->fraColor->y());
    // Nothing else moves.
    QCOMPARE(twips(w->usrGlimmra1->x()), 2040.0);
    QCOMPARE(twips(w->usrGlimmra1->y()), 180.0);
    QCOMPARE(twips(w->fraColor->x()), 60.0);
    QCOMPARE(twips(w->fraColorSelection->x()), 1080.0);
    QCOMPARE(w->fraTools->geometry(), QRect(4, 4, 121, 221));
    QCOMPARE(w->fraHint->geometry(), QRect(4, 232, 121, 77));
}

void TestLayout::smallerSnapsBack_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("narrow") << 3000.0 << 9000.0;
    QTest::newRow("low") << 9000.0 << 4000.0;
    QTest::newRow("both") << 1000.0 << 1000.0;
}

void TestLayout::smallerSnapsBack() {
    QFETCH(double, width);
    QFETCH(double, height);
    Window w;
    platform::setOuterSizeTwips(w.form.get(), width, height);
    QTest::qWait(50);
    QTRY_VERIFY(outerWidth(w.form.get()) >= 6500 && outerHeight(w.form.get()) >= 6500);
    QVERIFY(qAbs(outerWidth(w.form.get()) - std::max(width, 6500.0)) <= pixel);
    QVERIFY(qAbs(outerHeight(w.form.get()) - std::max(height, 6500.0)) <= pixel);
    QVERIFY(qAbs(w->usrGlimmra1->Width() - (outerWidth(w.form.get()) - 2315)) <= pixel);
    QVERIFY(qAbs(w->usrGlimmra1->Height() - (outerHeight(w.form.get()) - 2275)) <= pixel);
    QVERIFY(qAbs(twips(w->fraColor->y()) - (outerHeight(w.form.get()) - 1875)) <= pixel);
}

void TestLayout::maximised() {
    Window w;
    const QRect tools = w->fraTools->geometry();
    const QRect hint = w->fraHint->geometry();
    const int canvasWidth = w->usrGlimmra1->width();
    const int colorTop = w->fraColor->y();
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized() && w->width() > 600);
    QTRY_VERIFY(w->usrGlimmra1->width() > canvasWidth);
    QVERIFY(qAbs(w->usrGlimmra1->Width() - (outerWidth(w.form.get()) - 2315)) <= pixel);
    QVERIFY(qAbs(w->usrGlimmra1->Height() - (outerHeight(w.form.get()) - 2275)) <= pixel);
    QVERIFY(w->fraColor->y() > colorTop);
    QVERIFY(qAbs(twips(w->fraColor->y()) - (outerHeight(w.form.get()) - 1875)) <= pixel);
    QCOMPARE(w->fraColorSelection->y(), w->fraColor->y());
    QCOMPARE(w->fraTools->geometry(), tools);
    QCOMPARE(w->fraHint->geometry(), hint);
}

void TestLayout::minimisedLeftAlone() {
    Window w;
    const QSize canvas = w->usrGlimmra1->size();
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    w->resize(w->width() + 150, w->height() + 90);
    QTest::qWait(50);
    QCOMPARE(w->usrGlimmra1->size(), canvas);
    w->showNormal();
    QTRY_COMPARE(w->usrGlimmra1->size(), canvas + QSize(150, 90));
}

void TestLayout::notAvailableMenus_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("Öffnen") << false;
    QTest::newRow("Speichern") << true;
}

void TestLayout::notAvailableMenus() {
    QFETCH(bool, save);
    Window w;
    Window::click(w->usrGlimmra1, 5, 6, Qt::LeftButton);
    w.tool(1);
    w.dialogs.inputAnswers.push_back(QStringLiteral("Hi"));
    Window::click(w->usrGlimmra1, 20, 20, Qt::LeftButton);
    const QImage before = w->usrGlimmra1->grab().toImage();
    w.dialogs.calls.clear();

    (save ? w->mFileSave : w->mFileLoad)->trigger();
    QCOMPARE(w.dialogs.calls.size(), 1);
    QCOMPARE(w.dialogs.calls[0].kind, Kind::Message);
    QCOMPARE(w.dialogs.calls[0].caption, QStringLiteral("dotpaint"));
    QCOMPARE(w.dialogs.calls[0].text,
             QStringLiteral("Diese Funktion ist leider noch nicht verfügbar!"));
    QCOMPARE(w.dialogs.calls[0].buttons, platform::MessageButtons::Ok);
    QCOMPARE(w->usrGlimmra1->grab().toImage(), before);
    QCOMPARE(w->usrGlimmra1->GetLedBackColor(5, 6), 0x00FFFF00u);
    QVERIFY(w->isVisible());
}

void TestLayout::menuStructure() {
    Window w;
    const QList<QAction*> bar = w->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("Datei"));
    QCOMPARE(bar[1]->text(), QStringLiteral("?"));
    const QList<QAction*> file = w->mFile->actions();
    QCOMPARE(file.size(), 4);
    QCOMPARE(file[0], w->mFileLoad);
    QCOMPARE(file[1], w->mFileSave);
    QVERIFY(file[2]->isSeparator());
    QCOMPARE(file[3], w->mFileExit);
    QCOMPARE(w->mFileLoad->text(), QStringLiteral("Öffnen"));
    QCOMPARE(w->mFileSave->text(), QStringLiteral("Speichern"));
    QCOMPARE(w->mFileExit->text(), QStringLiteral("Beenden"));
    QCOMPARE(w->mHelp->actions(), QList<QAction*>{w->mHelpAbout});
    QCOMPARE(w->mHelpAbout->text(), QStringLiteral("Über"));
    for (QAction* a : file + w->mHelp->actions()) {
        QVERIFY(a->shortcut().isEmpty());
    }
}

void TestLayout::aboutAndExit() {
    Window w;
    bool shownWhileOpen = false;
    w.dialogs.whileAboutOpen = [&] { shownWhileOpen = w->isVisible(); };
    w->mHelpAbout->trigger();
    QCOMPARE(w.dialogs.count(Kind::About), 1);
    QVERIFY(shownWhileOpen);
    w->mFileExit->trigger();
    QVERIFY(!w->isVisible());
    QCOMPARE(w.dialogs.count(Kind::Message), 0); // no question on exit
}

QTEST_MAIN(TestLayout)
#include "test_dotpaint_layout.moc"
