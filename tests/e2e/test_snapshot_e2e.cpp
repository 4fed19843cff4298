// --snapshot on every program under Xvfb: it saves the display once shown and ends
// with 0; where the display stands still the picture is found in a screenshot of the
// same window started normally. A path that cannot be written ends with 1 and says why.
#include "xsession.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TestSnapshotE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapshotIsTheWindowsDisplay_data();
    void snapshotIsTheWindowsDisplay();
    void unwritablePathFails();
};

void TestSnapshotE2e::snapshotIsTheWindowsDisplay_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("still");
    for (const e2e::Program& p : e2e::programs) {
        QTest::newRow(p.name) << QString::fromLatin1(p.name) << QString::fromLatin1(p.caption)
                              << p.still;
    }
}

void TestSnapshotE2e::snapshotIsTheWindowsDisplay() {
    QFETCH(QString, program);
    QFETCH(QString, caption);
    QFETCH(bool, still);
    const QString binary = qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + program));
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QTemporaryDir dir;
    // A relative name is taken in the working folder.
    QProcess* snap =
        x.launch(binary, {QStringLiteral("--snapshot"), QStringLiteral("shot.png")}, dir.path());
    QVERIFY(snap->waitForFinished(30000));
    QCOMPARE(snap->exitCode(), 0);
    const QImage image(dir.filePath(QStringLiteral("shot.png")));
    QVERIFY(!image.isNull());

    x.launch(binary, {}, dir.path());
    const QString window = x.waitForWindow(caption);
    QVERIFY(!window.isEmpty());
    const QRect g = x.geometry(window);
    QVERIFY(image.width() <= g.width() && image.height() <= g.height());
    QVERIFY(image.width() > g.width() / 4);
    if (still) {
        QVERIFY2(e2e::findImage(x.screenshot(), image, g.topLeft(), {200, 200}).x() >= 0,
                 "the snapshot is nowhere in the window");
    }
}

void TestSnapshotE2e::unwritablePathFails() {
    e2e::XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.error()));
    QProcess* snap = x.launch(qEnvironmentVariable("BIN_pegjump"),
                              {QStringLiteral("--snapshot"), QStringLiteral("/nonexistent/x.png")});
    QVERIFY(snap->waitForFinished(30000));
    QCOMPARE(snap->exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestSnapshotE2e)
#include "test_snapshot_e2e.moc"
