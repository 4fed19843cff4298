// What the bus reads off a display and sets on it: each LED's shown colour (lit,
// unlit, own colour, hidden), colours set all or none, and the picture saved with the
// rules of every save.
#include "dbus/bus_colours.h"
#include "dbus/display_picture.h"
#include <Glimmra/usrGlimmra.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// Works on a real display object and calls the functions behind the bus directly, so no bus has to
// run. The display takes colours as 0xBBGGRR while the bus side uses 0xRRGGBB; most expected
// values here are therefore the byte-swapped form of what was set.
class TestDbusDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownColour_data();
    void shownColour();
    void pictureIsRowByRow();
    void coloursAllOrNone();
    void savedImage();
    void refusedImage_data();
    void refusedImage();
};

namespace {

// Lit inside 0x0000FF (BGR: red), unlit inside 0x00FF00, background 0xFF0000 (blue).
void paintDisplay(usrGlimmra& d) {
    // Four columns and three rows differ on purpose: with a square grid, a picture that swapped
    // them would still have the right row length.
    d.SetColumns(4);
    d.SetRows(3);
    d.SetLedHighBackColor(0x0000FF);
    d.SetLedLoBackColor(0x00FF00);
    d.SetBackColor(0xFF0000);
}

} // namespace

// rgb is the colour as the picture gives it. The lit colour 0x0000FF set on the display, for
// example, is expected as 0xFF0000.
void TestDbusDisplay::shownColour_data() {
    QTest::addColumn<bool>("lit");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("ownColour");
    QTest::addColumn<uint>("rgb");
    QTest::newRow("unlit") << false << true << false << 0x00FF00u;
    QTest::newRow("lit") << true << true << false << 0xFF0000u;
    // The own colour is set as 0x563412: blue 0x56, green 0x34, red 0x12, hence 0x123456 here.
    QTest::newRow("unlit, own colour") << false << true << true << 0x123456u;
    QTest::newRow("lit over its own colour") << true << true << true << 0xFF0000u;
    // The LED is lit as well, so this shows that hiding it outranks its state.
    QTest::newRow("hidden shows the background") << true << false << false << 0x0000FFu;
}

void TestDbusDisplay::shownColour() {
    QFETCH(bool, lit);
    QFETCH(bool, visible);
    QFETCH(bool, ownColour);
    QFETCH(uint, rgb);
    usrGlimmra d;
    paintDisplay(d);
    d.SetLed(2, 1, lit);
    d.SetLedVisible(2, 1, visible);
    if (ownColour) {
        d.SetLedBackColor(2, 1, 0x563412);
    }
    // Column 2 of row 1 is at 1 * 4 + 2 = 6. value() gives 0 past the end, a colour no row
    // expects, so a picture that is too short fails the comparison instead of reading out of
    // range.
    QCOMPARE(glimmradbus::displayPicture(d).value(1 * 4 + 2), rgb);
}

void TestDbusDisplay::pictureIsRowByRow() {
    usrGlimmra d;
    paintDisplay(d);
    // Column 3 of row 0 belongs at 0 * 4 + 3 = 3, and column 0 of row 2 at 2 * 4 + 0 = 8. Stored
    // column by column they would be at 9 and 2.
    d.SetLed(3, 0, true);
    d.SetLed(0, 2, true);
    const QList<uint> p = glimmradbus::displayPicture(d);
    QCOMPARE(p.size(), 12);
    QCOMPARE(p.count(0xFF0000u), 2);
    QCOMPARE(p[3], 0xFF0000u);
    QCOMPARE(p[8], 0xFF0000u);
}

void TestDbusDisplay::coloursAllOrNone() {
    usrGlimmra d;
    paintDisplay(d);
    // "backcolor" comes before the unknown key: nothing may be set.
    QVERIFY(!glimmradbus::applyColours(
                 d, {{QStringLiteral("backcolor"), 0x000000}, {QStringLiteral("rot"), 0}})
                 .isEmpty());
    // The key is known this time, but 0x1000000 is one more than the largest 24-bit colour. Again
    // the valid "backcolor" must not be set.
    QVERIFY(!glimmradbus::applyColours(d, {{QStringLiteral("backcolor"), 0x000000},
                                           {QStringLiteral("ledhighbackcolor"), 0x1000000}})
                 .isEmpty());
    // Still the values from paintDisplay(), in the display's own byte order.
    QCOMPARE(d.BackColor(), 0xFF0000u);
    QCOMPARE(d.LedHighBackColor(), 0x0000FFu);
    QVERIFY(glimmradbus::applyColours(d, {{QStringLiteral("backcolor"), 0x102030},
                                          {QStringLiteral("ledlobordercolor"), 0xFFFFFF}})
                .isEmpty());
    // 0x102030 from the bus arrives with red and blue exchanged, as 0x302010; white reads the same
    // both ways.
    QCOMPARE(d.BackColor(), 0x302010u);
    QCOMPARE(d.LedLoBorderColor(), 0xFFFFFFu);
}

void TestDbusDisplay::savedImage() {
    usrGlimmra d;
    paintDisplay(d);
    d.resize(80, 60);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.png"));
    // An empty string means the picture was saved; otherwise it is the reason, as refusedImage()
    // expects.
    QCOMPARE(glimmradbus::saveDisplayImage(d, path), QString());
    const QImage saved(path);
    QCOMPARE(saved.size(), d.grab().size());
    // Both sides are brought to one format first, since images of different formats do not compare
    // equal even when they look the same.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             d.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestDbusDisplay::refusedImage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("relative") << "d.png"
                              << "kein absoluter Pfad";
    QTest::newRow("empty") << ""
                           << "kein Dateiname";
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so the
    // refusal has to come without such a wait.
    QTest::newRow("FIFO") << "fifo"
                          << "kann nicht geschrieben werden";
    QTest::newRow("folder") << "sub"
                            << "kann nicht geschrieben werden";
    QTest::newRow("missing folder") << "missing/d.png"
                                    << "kann nicht geschrieben werden";
}

void TestDbusDisplay::refusedImage() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    usrGlimmra d;
    paintDisplay(d);
    QTemporaryDir dir;
    // The FIFO and the folder are made for every row, not just their own, so that the list of
    // entries at the end is the same for all.
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The relative and the empty name go in as they are; dir.filePath() would make an absolute
    // path of them and the case would be lost.
    const QString path =
        name.isEmpty() || name == QLatin1String("d.png") ? name : dir.filePath(name);
    const QString problem = glimmradbus::saveDisplayImage(d, path);
    QVERIFY2(problem.contains(message), qPrintable(problem));
    // Nothing was written beside the refused name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{QStringLiteral("fifo"), QStringLiteral("sub")}));
}

// The display is a widget and is grabbed as a picture, which takes a full QApplication.
QTEST_MAIN(TestDbusDisplay)
#include "test_dbus_display.moc"
