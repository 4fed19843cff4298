// What a screen reader hears of the ticker: its whole text once, in the display's name
// and description and as its text, each time another text starts. (That scrolling raises no text
// events is counted over the bus, in tests/accessibility.)
#include "scripted_dialogs.h"
#include "tickertape/frmMain.h"
#include <Glimmra/usrGlimmra.h>

#include <QAccessible>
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
        // Name, description and text, not the part that is shown.
        const auto heard = [&](const QString& text) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.usrGlimmra1);
            return a && a->textInterface() &&
                   w.usrGlimmra1->accessibleName() == QStringLiteral("Laufschrift: ") + text &&
                   w.usrGlimmra1->accessibleDescription() == text &&
                   a->textInterface()->text(0, -1) == text;
        };
        ticks(1);
        QVERIFY(heard(QStringLiteral("QX-Glimmra-Laufschrift")));
        ticks(60);
        QVERIFY(heard(QStringLiteral("QX-Glimmra-Laufschrift")));

        dialogs.inputAnswers.push_back(QStringLiteral("Guten Morgen"));
        w.mTickerSetText->trigger();
        ticks(1);
        QVERIFY(heard(QStringLiteral("Guten Morgen")));

        // From a file, each line as it starts.
        QTemporaryDir dir;
        QFile file(dir.filePath("zwei.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("eins\nzwei\n");
        file.close();
        dialogs.fileAnswers.push_back(file.fileName());
        w.mTickerOpenFile->trigger();
        ticks(1);
        QVERIFY(heard(QStringLiteral("eins")));
        // "eins" runs in from the right edge and out at the left: 120 + 4 x 6 ticks.
        ticks(120 + 24);
        QCOMPARE(w.engine().tickerText(), QStringLiteral("zwei"));
        QVERIFY(heard(QStringLiteral("zwei")));
    }
};

QTEST_MAIN(TestTickertapeAccessible)
#include "test_tickertape_accessible.moc"
