// What a screen reader hears of the ticker: its whole text once, as the display's
// description, each time another text starts. (That scrolling raises no text events is
// counted over the bus, in tests/accessibility.)
#include <Glimmra/usrGlimmra.h>
#include "scripted_dialogs.h"
#include "tickertape/frmMain.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedDialogs;
using tickertape::frmMain;

class TestTickertapeAccessible : public QObject {
    Q_OBJECT

private slots:
    void theDescriptionIsTheWholeText() {
        ScriptedDialogs dialogs;
        frmMain w(dialogs);
        const auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i) {
                w.Timer1_Timer();
            }
        };
        ticks(1);
        QCOMPARE(w.usrGlimmra1->accessibleName(), QStringLiteral("Laufschrift"));
        QCOMPARE(w.usrGlimmra1->accessibleDescription(), QStringLiteral("QX-Glimmra-Laufschrift"));

        dialogs.inputAnswers.push_back(QStringLiteral("Guten Morgen"));
        w.mTickerSetText->trigger();
        ticks(1);
        QCOMPARE(w.usrGlimmra1->accessibleDescription(), QStringLiteral("Guten Morgen"));

        // From a file, each line as it starts.
        QTemporaryDir dir;
        QFile file(dir.filePath("zwei.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("eins\nzwei\n");
        file.close();
        dialogs.fileAnswers.push_back(file.fileName());
        w.mTickerOpenFile->trigger();
        ticks(1);
        QCOMPARE(w.usrGlimmra1->accessibleDescription(), QStringLiteral("eins"));
        // "eins" runs in from the right edge and out at the left: 120 + 4 x 6 ticks.
        ticks(120 + 24);
        QCOMPARE(w.engine().tickerText(), QStringLiteral("zwei"));
        QCOMPARE(w.usrGlimmra1->accessibleDescription(), QStringLiteral("zwei"));
    }
};

QTEST_MAIN(TestTickertapeAccessible)
#include "test_tickertape_accessible.moc"
