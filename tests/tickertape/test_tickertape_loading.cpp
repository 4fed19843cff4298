// A chosen file read on a thread of its own while the window's event loop runs, with a
// reader that hangs until the test lets it go: a read given up is dropped when it ends,
// also after its window is gone; closing during a read ends it and the window; ticker
// commands given meanwhile wait for the read, also when it ends inside the colour
// dialog; the ticker stands still while reading, whatever the outcome; a file with
// more text than is kept is reported.
#include "read_fixtures.h"
#include "scripted_dialogs.h"
#include "tickertape/frmMain.h"
#include <Glimmra/usrGlimmra.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using testsupport::GatedReader;
using testsupport::ProgressWatch;
using testsupport::ScriptedDialogs;
using tickertape::frmMain;
using tickertape::TextFileResult;

Q_DECLARE_METATYPE(tickertape::TextFileResult)

namespace {

// Never opened: the gated reader stands in for the file.
const QString stalledPath = QStringLiteral("freigabe/haengt.txt");
const QString title = QStringLiteral("QX-Glimmra-Laufschrift");

TextFileResult linesRead(const QStringList& lines) {
    TextFileResult result;
    result.lines = lines;
    return result;
}

// Calls `step` from the event loop every 20 ms until it returns true.
void repeatUntilDone(QTimer& timer, std::function<bool()> step) {
    QObject::connect(&timer, &QTimer::timeout, [&timer, step = std::move(step)] {
        if (step()) {
            timer.stop();
        }
    });
    timer.start(20);
}

void clickAbbrechen(QProgressDialog* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

struct Fixture {
    ScriptedDialogs dialogs;
    GatedReader gate;
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>(dialogs);
    ProgressWatch watch;
    QTimer poll;

    Fixture() {
        window->SetTextFileReader(gate.reader());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qFatal("the window did not show");
        }
    }
    // "Datei öffnen..." with the hanging file; returns when the load has ended.
    void openFile() {
        dialogs.fileAnswers.push_back(stalledPath);
        window->mTickerOpenFile->trigger();
    }
    bool progressShown() const { return !watch.shown.isEmpty() && watch.shown.constFirst(); }
};

} // namespace

class TestTickerLoading : public QObject {
    Q_OBJECT
private slots:
    // The read goes on after "Abbrechen" until its file answers; what it brings then
    // is dropped, whether the window still stands or is gone.
    void aReadGivenUpIsDroppedWhenItEnds_data() {
        QTest::addColumn<bool>("windowGone");
        QTest::newRow("window open") << false;
        QTest::newRow("window gone") << true;
    }
    void aReadGivenUpIsDroppedWhenItEnds() {
        QFETCH(bool, windowGone);
        Fixture f;
        f.gate.state->answer = linesRead({QStringLiteral("Spät")});
        const long holders = f.gate.state.use_count();
        repeatUntilDone(f.poll, [&] {
            if (!f.progressShown()) {
                return false;
            }
            clickAbbrechen(f.watch.shown.constFirst());
            return true;
        });
        f.openFile();
        QCOMPARE(f.watch.shown.size(), 1);
        QVERIFY2(f.gate.started() && !f.gate.returned(), "the window waited for the read");
        QVERIFY(f.window->Timer1->isActive());
        QCOMPARE(f.window->engine().tickerText(), title);

        if (windowGone) {
            f.window.reset();
        }
        f.gate.open();
        // The thread lets go of the reader once it is done.
        QTRY_COMPARE(f.gate.state.use_count(), holders - (windowGone ? 1 : 0));
        QTest::qWait(50); // whatever it might have posted arrives now
        if (!windowGone) {
            QCOMPARE(f.window->engine().tickerText(), title);
            QCOMPARE(f.window->engine().lineCount(), 0);
            QVERIFY(f.dialogs.messages().isEmpty());
        }
    }

    // The close box and "Beenden" during a read that hangs give the read up and close
    // the window at once, before the progress dialog shows or while it does.
    void closingDuringAReadEndsItAndCloses_data() {
        QTest::addColumn<bool>("viaBeenden");
        QTest::addColumn<bool>("beforeTheDialog");
        QTest::newRow("close box, dialog showing") << false << false;
        QTest::newRow("Beenden, dialog showing") << true << false;
        QTest::newRow("close box, before the dialog") << false << true;
    }
    void closingDuringAReadEndsItAndCloses() {
        QFETCH(bool, viaBeenden);
        QFETCH(bool, beforeTheDialog);
        Fixture f;
        frmMain& w = *f.window;
        const auto closeWindow = [&] { viaBeenden ? w.mTickerExit->trigger() : void(w.close()); };
        if (beforeTheDialog) {
            QTimer::singleShot(tickertape::progressDelayMs / 5, &w, closeWindow);
        } else {
            repeatUntilDone(f.poll, [&] {
                if (f.progressShown()) {
                    closeWindow();
                }
                return f.progressShown();
            });
        }
        f.openFile();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.watch.shown.size(), beforeTheDialog ? 0 : 1);
        QVERIFY2(f.gate.started() && !f.gate.returned(), "the window waited for the read");
        QVERIFY(f.dialogs.messages().isEmpty());
        QTRY_VERIFY(f.watch.shown.isEmpty() || f.watch.shown.constFirst().isNull());
    }

    // Start, Pause, Stop, Texteingabe and Datei öffnen... given during a read run after
    // it, so the ticker stays off meanwhile; the look changes at once.
    void tickerCommandsGivenDuringAReadWaitForIt() {
        Fixture f;
        frmMain& w = *f.window;
        f.gate.state->answer = linesRead({QStringLiteral("A"), QStringLiteral("B")});
        struct {
            bool tickerOff = false, doubleWidth = false;
        } during;
        repeatUntilDone(f.poll, [&] {
            if (!f.progressShown()) {
                return false;
            }
            w.mTickerStart->trigger();
            w.mTickerPause->trigger();
            w.mCharsDW->trigger();
            during.tickerOff = !w.Timer1->isActive();
            during.doubleWidth = w.usrGlimmra1->DoubleWidth();
            f.gate.open();
            return true;
        });
        f.openFile();
        QVERIFY(during.tickerOff);
        QVERIFY(during.doubleWidth);
        QCOMPARE(w.engine().lineCount(), 2);
        QCOMPARE(w.engine().tickerText(), QStringLiteral("A"));
        // Start and then Pause, both after the list was in place.
        QVERIFY(!w.Timer1->isActive());
        QCOMPARE(w.engine().resumeX(), 120);
    }

    // The colour dialog, open during a read, runs its own loop on top of the read's: the
    // read ends in it, the ticker commands clicked meanwhile wait, and once the dialog
    // closes the list comes in and they run, in their order.
    void aReadThatEndsInsideTheColourDialog() {
        Fixture f;
        frmMain& w = *f.window;
        f.gate.state->answer = linesRead({QStringLiteral("A"), QStringLiteral("B")});
        f.dialogs.colorAnswers = {0x00FF00};
        f.dialogs.inputAnswers = {QStringLiteral("getippt")};
        bool listWaitedForTheDialog = false;
        f.dialogs.whileColorOpen = [&] {
            w.mTickerStop->trigger();
            w.mTickerSetText->trigger();
            w.mTickerStart->trigger();
            f.gate.open();
            QTRY_VERIFY(f.gate.returned());
            QTest::qWait(50); // the read's end arrives in this loop
            listWaitedForTheDialog = w.engine().lineCount() == 0 && !w.Timer1->isActive();
        };
        repeatUntilDone(f.poll, [&] {
            if (f.progressShown()) {
                w.mColorLedHighBack->trigger();
            }
            return f.progressShown();
        });
        f.openFile();
        QVERIFY(listWaitedForTheDialog);
        QCOMPARE(w.usrGlimmra1->LedHighBackColor(), 0x00FF00u);
        QCOMPARE(f.dialogs.count(ScriptedDialogs::Kind::Input), 1);
        QCOMPARE(w.engine().tickerText(), QStringLiteral("getippt"));
        QCOMPARE(w.engine().lineCount(), 0);
        QCOMPARE(w.engine().textLines(), (QStringList{"A", "B"}));
        QVERIFY(w.Timer1->isActive());
        QTRY_VERIFY(w.engine().tickerX() < 110);
    }

    // Timer1 is off from the start of the read to its end, through its message, and on
    // again afterwards, whatever the read brings.
    void theTickerStandsStillWhileReading_data() {
        QTest::addColumn<TextFileResult>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("messages");
        TextFileResult failed;
        failed.ok = false;
        failed.error = QStringLiteral("Ein Ein-/Ausgabefehler ist aufgetreten.");
        TextFileResult tooMuch = linesRead({QStringLiteral("A")});
        tooMuch.totalReached = true;
        QTest::newRow("lines") << linesRead({QStringLiteral("A")}) << false << 0;
        QTest::newRow("a read error") << failed << false << 1;
        QTest::newRow("more text than kept") << tooMuch << false << 1;
        QTest::newRow("Abbrechen") << linesRead({QStringLiteral("A")}) << true << 0;
    }
    void theTickerStandsStillWhileReading() {
        QFETCH(TextFileResult, answer);
        QFETCH(bool, cancel);
        QFETCH(int, messages);
        Fixture f;
        frmMain& w = *f.window;
        f.gate.state->answer = answer;
        int polls = 0;
        bool runningWhileRead = false;
        int ticksWhileRead = -1;
        const int x = w.engine().tickerX();
        repeatUntilDone(f.poll, [&] {
            runningWhileRead = runningWhileRead || (f.gate.started() && w.Timer1->isActive());
            // Some turns of the loop with the dialog up, as a user would wait.
            if (!f.progressShown() || ++polls < 10) {
                return false;
            }
            ticksWhileRead = x - w.engine().tickerX();
            cancel ? clickAbbrechen(f.watch.shown.constFirst()) : f.gate.open();
            return true;
        });
        bool runningDuringMessage = false;
        f.dialogs.whileMessageOpen = [&] { runningDuringMessage = w.Timer1->isActive(); };
        f.openFile();
        QVERIFY(!runningWhileRead);
        QCOMPARE(ticksWhileRead, 0);
        QCOMPARE(f.dialogs.messages().size(), messages);
        QVERIFY(!runningDuringMessage);
        QVERIFY(w.Timer1->isActive());
    }

    // What was read runs, and the message says which limit the file passed.
    void aFileWithMoreTextThanKeptIsReported_data() {
        QTest::addColumn<bool>("lineCut");
        QTest::addColumn<bool>("totalReached");
        QTest::addColumn<QString>("message");
        const QString total =
            QStringLiteral("Die Datei „%1“ enthält mehr Text, als die Laufschrift aufnehmen "
                           "kann.\n\nGezeigt werden die ersten 33.554.432 Zeichen")
                .arg(stalledPath);
        QTest::newRow("within the limits") << false << false << QString();
        QTest::newRow("a line cut")
            << true << false
            << QStringLiteral("Die Datei „%1“ enthält Zeilen mit mehr als 1.000.000 Zeichen."
                              "\n\nVon diesen Zeilen werden die ersten 1.000.000 Zeichen "
                              "gezeigt.")
                   .arg(stalledPath);
        QTest::newRow("the total reached")
            << false << true << total + "; der Rest der Datei wurde nicht gelesen.";
        QTest::newRow("both") << true << true
                              << total + ", von jeder Zeile höchstens 1.000.000; der Rest "
                                         "der Datei wurde nicht gelesen.";
    }
    void aFileWithMoreTextThanKeptIsReported() {
        QFETCH(bool, lineCut);
        QFETCH(bool, totalReached);
        QFETCH(QString, message);
        Fixture f;
        TextFileResult answer = linesRead({QStringLiteral("Erste"), QStringLiteral("Zweite")});
        answer.lineCut = lineCut;
        answer.totalReached = totalReached;
        f.gate.state->answer = answer;
        f.gate.open();
        f.openFile();
        QCOMPARE(f.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.window->engine().textLines(), answer.lines);
        QCOMPARE(f.window->engine().tickerText(), QStringLiteral("Erste"));
    }
};

QTEST_MAIN(TestTickerLoading)
#include "test_tickertape_loading.moc"
