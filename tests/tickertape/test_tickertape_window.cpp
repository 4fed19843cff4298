// The ticker window with scripted dialogs: its menus, the timer around the commands,
// typed texts, text files, colours, character settings, commands given inside another
// command's dialog, and the layout.
#include "platform/twips.h"
#include "read_fixtures.h"
#include "scripted_dialogs.h"
#include "tickertape/frmMain.h"
#include <Glimmra/usrGlimmra.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

using testsupport::ProgressWatch;
using testsupport::ScriptedDialogs;
using tickertape::frmMain;

namespace {

bool anyLit(const usrGlimmra& w) {
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            if (w.GetLed(x, y)) {
                return true;
            }
        }
    }
    return false;
}

void ticks(frmMain& window, int n) {
    for (int i = 0; i < n; ++i) {
        window.Timer1_Timer();
    }
}

// The timer runs as in the program, but without an event loop between the calls it
// never fires: the test drives the ticks by hand, so nothing moves between two checks.
struct Fixture {
    ScriptedDialogs dialogs;
    frmMain window{dialogs};
    QTemporaryDir dir;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            qFatal("cannot write the fixture file");
        }
        return path;
    }
    void openFile(const QString& path) {
        dialogs.fileAnswers.push_back(path);
        window.mTickerOpenFile->trigger();
    }
};

// A file of `size` bytes, all but the first few a hole, so it costs no disk; without
// a line end it is read to its end. Empty where the file system fills holes.
QString sparseFile(Fixture& f, const QString& name, qint64 size) {
    const QString path = f.file(name, "Anfang ");
    QFile file(path);
    if (!file.resize(size)) {
        return {};
    }
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0 ||
        qint64(info.st_blocks) * 512 > 1024 * 1024) {
        return {};
    }
    return path;
}

// The widget property behind each "Farbe" item, in menu order.
const char* const colourProperties[] = {"BackColor", "LedHighBackColor", "LedHighBorderColor",
                                        "LedLoBackColor", "LedLoBorderColor"};

QStringList captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

const QMenu* topMenu(frmMain& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions()) {
        if (a->text() == title) {
            return a->menu();
        }
    }
    return nullptr;
}

const QMenu* subMenu(const QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions()) {
        if (a->text() == title) {
            return a->menu();
        }
    }
    return nullptr;
}

} // namespace

class TestTickerWindow : public QObject {
    Q_OBJECT
private slots:
    void designValues() {
        Fixture f;
        frmMain& w = f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("QX-Glimmra-Laufschrift"));
        QCOMPARE(w.centralWidget()->height(), platform::toPixels(930));
        QCOMPARE(w.width(), platform::toPixels(9015));
        QCOMPARE(w.usrGlimmra1->Columns(), 120);
        QCOMPARE(w.usrGlimmra1->Rows(), 7);
        QCOMPARE(w.usrGlimmra1->BackColor(), 0u);
        QCOMPARE(w.usrGlimmra1->LedHighBorderColor(), 0x8080FFu);
        QCOMPARE(w.usrGlimmra1->LedLoBorderColor(), 0x000040u);
        QCOMPARE(w.usrGlimmra1->Appearance(), 1);
        QCOMPARE(w.usrGlimmra1->Shape(), 2); // the widget's default
        QCOMPARE(w.usrGlimmra1->LedHighBackColor(), 0x0000FFu);
        QCOMPARE(w.Timer1->interval(), 10);
        QVERIFY(w.Timer1->isActive());
        QVERIFY(!anyLit(*w.usrGlimmra1));
    }

    void menus_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Laufschrift")
            << QStringList{"Laufschrift"}
            << QStringList{"Start",       "Pause",           "Stop", "-",
                           "Texteingabe", "Datei öffnen...", "-",    "Beenden"};
        QTest::newRow("Glimmra") << QStringList{"Glimmra"}
                                 << QStringList{"Farbe", "Shape", "Zeichen"};
        QTest::newRow("Farbe") << QStringList{"Glimmra", "Farbe"}
                               << QStringList{"Hintergrund", "LED-High", "LED-High-Umrandung",
                                              "LED-Lo", "LED-Lo-Umrandung"};
        QTest::newRow("Shape") << QStringList{"Glimmra", "Shape"}
                               << QStringList{"Rechteck", "Quadrat", "Oval", "Kreis"};
        QTest::newRow("Zeichen") << QStringList{"Glimmra", "Zeichen"}
                                 << QStringList{"Doppelte Breite", "Doppelte Höhe", "Invertiert"};
        QTest::newRow("?") << QStringList{"?"} << QStringList{"Über"};
    }
    void menus() {
        QFETCH(QStringList, path);
        QFETCH(QStringList, items);
        Fixture f;
        QStringList bar;
        for (const QAction* a : f.window.menuBar()->actions()) {
            bar << a->text();
        }
        QCOMPARE(bar, (QStringList{"Laufschrift", "Glimmra", "?"}));
        const QMenu* menu = topMenu(f.window, path.first());
        for (const QString& sub : path.mid(1)) {
            QVERIFY(menu);
            menu = subMenu(menu, sub);
        }
        QVERIFY(menu);
        QCOMPARE(captions(menu), items);
        for (const QAction* a : menu->actions()) {
            QVERIFY2(a->isEnabled() && a->isVisible() && !a->isChecked(), qPrintable(a->text()));
        }
    }

    void commandsSwitchTheTimer() {
        Fixture f;
        frmMain& w = f.window;
        ticks(w, 70);
        w.mTickerPause->trigger();
        QVERIFY(!w.Timer1->isActive());
        QCOMPARE(w.engine().resumeX(), 50);
        w.mTickerStart->trigger();
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.engine().tickerX(), 50);

        w.mTickerStop->trigger();
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(!anyLit(*w.usrGlimmra1));
        w.mTickerStart->trigger();
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.engine().tickerX(), 120);
    }

    void pausedTextStaysOnTheWidget() {
        Fixture f;
        ticks(f.window, 30);
        f.window.mTickerPause->trigger();
        QVERIFY(anyLit(*f.window.usrGlimmra1));
    }

    // --- Texteingabe ----------------------------------------------------------------

    void typedTextCancelOrEmptyChangesNothing_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
    }
    void typedTextCancelOrEmptyChangesNothing() {
        QFETCH(std::optional<QString>, answer);
        Fixture f;
        frmMain& w = f.window;
        ticks(w, 40);
        f.dialogs.inputAnswers.push_back(answer);
        w.mTickerSetText->trigger();
        QCOMPARE(f.dialogs.calls.size(), 1);
        QCOMPARE(f.dialogs.calls[0].caption, QStringLiteral("tickertape"));
        QCOMPARE(f.dialogs.calls[0].text, QStringLiteral("Bitte Text eingeben"));
        QCOMPARE(w.engine().tickerText(), QStringLiteral("QX-Glimmra-Laufschrift"));
        QCOMPARE(w.engine().tickerX(), 80);
        QVERIFY(anyLit(*w.usrGlimmra1)); // not cleared
    }

    void typedTextWhileStoppedStaysBlankUntilStart() {
        Fixture f;
        frmMain& w = f.window;
        ticks(w, 40);
        w.mTickerStop->trigger();
        f.dialogs.inputAnswers.push_back(QStringLiteral("Hallo"));
        w.mTickerSetText->trigger();
        QVERIFY(!w.Timer1->isActive()); // left alone
        QCOMPARE(w.engine().tickerText(), QStringLiteral("Hallo"));
        QVERIFY(!anyLit(*w.usrGlimmra1));
        w.mTickerStart->trigger();
        QVERIFY(w.Timer1->isActive());
        ticks(w, 2);
        const glimmra::Glyph h = w.usrGlimmra1->GetChar('H');
        for (int y = 0; y < 7; ++y) {
            QCOMPARE(w.usrGlimmra1->GetLed(119, y), ((h[0] >> y) & 1) != 0);
        }
    }

    void typedTextWhileRunningComesInAtOnce() {
        Fixture f;
        ticks(f.window, 40);
        f.dialogs.inputAnswers.push_back(QStringLiteral("neu"));
        f.window.mTickerSetText->trigger();
        QVERIFY(f.window.Timer1->isActive());
        QVERIFY(!anyLit(*f.window.usrGlimmra1));
        QCOMPARE(f.window.engine().tickerX(), 120);
    }

    // --- Datei öffnen ---------------------------------------------------------------

    void fileLinesRunInOrder() {
        Fixture f;
        frmMain& w = f.window;
        ticks(w, 30);
        w.mTickerPause->trigger();
        f.openFile(f.file("abc.txt", "A\r\n\r\nB\nC"));
        QVERIFY(w.Timer1->isActive()); // a file load also ends a pause
        QCOMPARE(w.engine().tickerText(), QStringLiteral("A"));
        QCOMPARE(w.engine().tickerX(), 120);
        QCOMPARE(w.engine().lineCount(), 3);
        QCOMPARE(w.engine().nextLine(), 1);
        QVERIFY(!anyLit(*w.usrGlimmra1));
        QCOMPARE(w.textFileName(), f.dir.filePath("abc.txt"));
        QCOMPARE(f.dialogs.calls.constLast().caption, QString()); // the dialog's own title

        QStringList seen;
        for (int i = 0; i < 4 * 126; ++i) {
            if (w.engine().tickerX() == 120) {
                seen << w.engine().tickerText();
            }
            w.Timer1_Timer();
        }
        QCOMPARE(seen, (QStringList{"A", "B", "C", "A"}));
    }

    // --follow: the reader runs on its own thread, so these wait with the event loop on.
    void aFollowedFileThatCannotBeReadIsReportedAsOpeningIt_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("nicht-da.txt");
        QTest::newRow("folder") << QStringLiteral("ordner");
    }
    void aFollowedFileThatCannotBeReadIsReportedAsOpeningIt() {
        QFETCH(QString, name);
        Fixture opened;
        QVERIFY(QDir(opened.dir.path()).mkdir(QStringLiteral("ordner")));
        const QString path = opened.dir.filePath(name);
        opened.openFile(path);
        QCOMPARE(opened.dialogs.messages().size(), 1);
        Fixture followed;
        followed.window.FollowTextFile(path);
        QTRY_COMPARE(followed.dialogs.messages(), opened.dialogs.messages());
        QVERIFY(!followed.window.following());
    }

    void followedLinesJoinTheListUntilAnotherTextIsChosen_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("a typed text") << true;
        QTest::newRow("a file opened") << false;
    }
    void followedLinesJoinTheListUntilAnotherTextIsChosen() {
        QFETCH(bool, typed);
        Fixture f;
        const QString path = f.file("log.txt", "Eins\n");
        f.window.mTickerStop->trigger();
        f.window.FollowTextFile(path);
        // The first lines start as an opened file's do, the ticker on.
        QTRY_COMPARE(f.window.engine().tickerText(), QStringLiteral("Eins"));
        QVERIFY(f.window.Timer1->isActive());
        QFile log(path);
        QVERIFY(log.open(QIODevice::Append));
        QCOMPARE(log.write("Zwei\nDrei\n"), 10);
        log.flush();
        QTRY_COMPARE(f.window.engine().textLines(), (QStringList{"Eins", "Zwei", "Drei"}));
        QCOMPARE(f.window.engine().tickerText(), QStringLiteral("Eins"));
        QVERIFY(f.dialogs.messages().isEmpty());

        if (typed) {
            f.window.ShowTypedText(QStringLiteral("Getippt"));
        } else {
            f.openFile(f.file("other.txt", "Andere\n"));
        }
        QVERIFY(!f.window.following());
        const QStringList kept = f.window.engine().textLines();
        QCOMPARE(log.write("Vier\n"), 5);
        log.flush();
        // Longer than the reader's look once a second.
        QTest::qWait(1500);
        QCOMPARE(f.window.engine().textLines(), kept);
    }

    void aFollowedLongLineIsReportedOnce() {
        Fixture f;
        QByteArray bytes(tickertape::maxTextLength + 1, 'x');
        bytes += '\n';
        const QString path = f.file("long.txt", bytes);
        f.window.FollowTextFile(path);
        QTRY_COMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.messages().constFirst().contains(QStringLiteral("1.000.000 Zeichen")));
        QFile log(path);
        QVERIFY(log.open(QIODevice::Append));
        QCOMPARE(log.write(bytes + "kurz\n"), bytes.size() + 5);
        log.flush();
        QTRY_VERIFY(f.window.engine().textLines().contains(QStringLiteral("kurz")));
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.window.following());
    }

    void aFileOf2000LinesShowsTheFirst1001() {
        Fixture f;
        QByteArray bytes;
        for (int i = 1; i <= 2000; ++i) {
            bytes += "Zeile " + QByteArray::number(i) + "\n";
        }
        f.openFile(f.file("many.txt", bytes));
        QCOMPARE(f.window.engine().lineCount(), 1001);
        QCOMPARE(f.window.engine().textLines().constLast(), QStringLiteral("Zeile 1001"));
        QCOMPARE(f.window.engine().tickerText(), QStringLiteral("Zeile 1"));
    }

    void aSparseGibibyteWithoutALineEndGivesOneCutText() {
        Fixture f;
        const QString path = f.file("huge.txt", "Anfang ");
        {
            QFile file(path);
            QVERIFY(file.resize(qint64(1) << 30));
        }
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        if (qint64(info.st_blocks) * 512 > 1024 * 1024) {
            QSKIP("the file system here does not keep the file sparse");
        }
        f.openFile(path);
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("Die Datei „%1“ enthält Zeilen mit mehr als "
                                            "1.000.000 Zeichen.\n\nVon diesen Zeilen werden "
                                            "die ersten 1.000.000 Zeichen gezeigt.")
                                 .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(f.window.engine().lineCount(), 1);
        const QString text = f.window.engine().textLines().constFirst();
        QCOMPARE(text.size(), tickertape::maxTextLength);
        QVERIFY(text.startsWith(QStringLiteral("Anfang ")));
        QCOMPARE(text.count(QChar(0)), tickertape::maxTextLength - 7); // the hole reads as NULs
        QCOMPARE(f.window.engine().tickerText(), text);
    }

    // Every byte value, NULs, lone CRs and noise: texts that run, with no message.
    void aBinaryFileGivesTextsThatRun() {
        Fixture f;
        QByteArray bytes;
        for (int c = 0; c < 256; ++c) {
            bytes += static_cast<char>(c);
        }
        bytes += QByteArrayLiteral("\0\0\n\r\r\xFF\r\xF0\x9F\x98\x80\r\xED\xA0\x80\r");
        QRandomGenerator random(7);
        for (int i = 0; i < 4096; ++i) {
            bytes += static_cast<char>(random.bounded(256));
        }
        f.openFile(f.file("binary.bin", bytes));
        QVERIFY(f.dialogs.messages().isEmpty());
        const QStringList texts = f.window.engine().textLines();
        QVERIFY(texts.size() > 3);
        qint64 ticksForAll = 1;
        for (const QString& text : texts) {
            QVERIFY(!text.isEmpty());
            QVERIFY(!text.contains(u'\r') && !text.contains(u'\n'));
            ticksForAll += 120 + 6 * text.size();
        }
        QStringList seen;
        for (qint64 i = 0; i < ticksForAll; ++i) {
            if (f.window.engine().tickerX() == 120) {
                seen << f.window.engine().tickerText();
            }
            f.window.Timer1_Timer();
        }
        QCOMPARE(seen, texts + QStringList{texts.first()});
    }

    void aFileWithoutTextLeavesThePreviousTextRunning() {
        Fixture f;
        frmMain& w = f.window;
        f.openFile(f.file("one.txt", "A\nB\n"));
        ticks(w, 50);
        w.mTickerStop->trigger();
        f.openFile(f.file("empty.txt", "\r\n\n\r\n"));
        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.engine().tickerText(), QStringLiteral("A"));
        QCOMPARE(w.engine().tickerX(), 70);
        QCOMPARE(w.engine().lineCount(), 0);
        QCOMPARE(w.engine().nextLine(), 0);
        ticks(w, 300); // the same text over and over
        QCOMPARE(w.engine().tickerText(), QStringLiteral("A"));
    }

    void cancelInTheFileDialogChangesNothing_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("empty name") << std::optional<QString>(QString());
    }
    void cancelInTheFileDialogChangesNothing() {
        QFETCH(std::optional<QString>, answer);
        Fixture f;
        frmMain& w = f.window;
        ticks(w, 20);
        w.mTickerPause->trigger();
        f.dialogs.fileAnswers.push_back(answer);
        w.mTickerOpenFile->trigger();
        QVERIFY(!w.Timer1->isActive());
        QCOMPARE(w.engine().tickerX(), 100);
        QVERIFY(anyLit(*w.usrGlimmra1));
    }

    // Nothing that is not a regular file is opened in a way that can block: a FIFO
    // with no writer would hang the open, /dev/zero the read.
    void anUnreadableFileIsReported_data() {
        QTest::addColumn<QString>("name"); // in the test folder, or an absolute path
        QTest::addColumn<char>("make");    // 'd' a folder, 'p' a FIFO, '-' nothing
        QTest::addColumn<QString>("reason");
        QTest::newRow("removed after choosing") << "gone.txt" << '-' << "nicht gefunden";
        QTest::newRow("a folder") << "folder" << 'd' << "Ordner";
        QTest::newRow("a FIFO with no writer") << "fifo" << 'p' << "Pipe (FIFO)";
        QTest::newRow("/dev/zero") << "/dev/zero" << '-' << "Gerät";
    }
    void anUnreadableFileIsReported() {
        QFETCH(QString, name);
        QFETCH(char, make);
        QFETCH(QString, reason);
        Fixture f;
        frmMain& w = f.window;
        f.openFile(f.file("list.txt", "A\nB\n"));
        ticks(w, 10);
        const QString path = name.startsWith(u'/') ? name : f.dir.filePath(name);
        if (make == 'd') {
            QVERIFY(QDir().mkpath(path));
        } else if (make == 'p') {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        bool timerOffDuringMessage = false;
        f.dialogs.whileMessageOpen = [&] { timerOffDuringMessage = !w.Timer1->isActive(); };
        f.openFile(path);

        QCOMPARE(f.dialogs.count(ScriptedDialogs::Kind::Message), 1);
        const auto& call = f.dialogs.calls.constLast();
        QCOMPARE(call.caption, QStringLiteral("tickertape"));
        QCOMPARE(call.buttons, platform::MessageButtons::Ok);
        QVERIFY2(call.text.contains(QDir::toNativeSeparators(path)), qPrintable(call.text));
        QVERIFY2(call.text.contains(reason), qPrintable(call.text));
        QVERIFY(timerOffDuringMessage);

        // Afterwards the ticker runs on with the text it had, as after a file without text.
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.engine().tickerText(), QStringLiteral("A"));
        QCOMPARE(w.engine().tickerX(), 110);
        QCOMPARE(w.engine().lineCount(), 0);
        QVERIFY(!anyLit(*w.usrGlimmra1));
    }

    // A read that takes long runs on while the event loop goes on; after half a second
    // the progress dialog shows over the window, and "Abbrechen" leaves the ticker as
    // after a file without text.
    void aLongReadShowsAProgressDialogThatCancels_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Abbrechen clicked") << false;
        QTest::newRow("Esc pressed") << true;
    }
    void aLongReadShowsAProgressDialogThatCancels() {
        QFETCH(bool, escape);
        Fixture f;
        frmMain& w = f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        f.openFile(f.file("list.txt", "A\nB\n"));
        ticks(w, 10);
        const QString path = sparseFile(f, "endless.txt", qint64(64) << 30);
        if (path.isEmpty()) {
            QSKIP("the file system here does not keep the file sparse");
        }

        ProgressWatch watch;
        int loopTurns = 0;
        QTimer beat;
        connect(&beat, &QTimer::timeout, [&] { ++loopTurns; });
        beat.start(10);
        struct Seen {
            QString title, label, button;
            QWidget* parent = nullptr;
            Qt::WindowModality modality = Qt::NonModal;
            bool tickerOff = false, widgetBlank = false;
            int turnsWhenShown = 0, turnsWhenCancelled = 0;
        } seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (watch.shown.isEmpty() || !watch.shown.constFirst()) {
                return;
            }
            QProgressDialog* dialog = watch.shown.constFirst();
            if (seen.turnsWhenShown == 0) {
                seen.turnsWhenShown = loopTurns;
                seen.title = dialog->windowTitle();
                seen.label = dialog->labelText();
                seen.parent = dialog->parentWidget();
                seen.modality = dialog->windowModality();
                seen.tickerOff = !w.Timer1->isActive();
                seen.widgetBlank = !anyLit(*w.usrGlimmra1);
                return;
            }
            // Some turns of the loop later, as a user would press it.
            if (loopTurns - seen.turnsWhenShown < 20) {
                return;
            }
            poll.stop();
            seen.turnsWhenCancelled = loopTurns;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                seen.button = button->text();
                if (!escape) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
            if (escape) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        poll.start(20);
        f.openFile(path);

        QCOMPARE(watch.shown.size(), 1);
        QCOMPARE(seen.title, QStringLiteral("tickertape"));
        QVERIFY2(seen.label.contains(QDir::toNativeSeparators(path)), qPrintable(seen.label));
        QCOMPARE(seen.parent, &w);
        // Not modal, so the window's close box and "Beenden" still reach it.
        QCOMPARE(seen.modality, Qt::NonModal);
        QCOMPARE(seen.button, QStringLiteral("Abbrechen"));
        QVERIFY(seen.tickerOff);
        QVERIFY(seen.widgetBlank);
        // The loop ran before the dialog showed and while it was open.
        QVERIFY(seen.turnsWhenShown > 5);
        QVERIFY(seen.turnsWhenCancelled - seen.turnsWhenShown >= 20);

        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.engine().tickerText(), QStringLiteral("A"));
        QCOMPARE(w.engine().tickerX(), 110);
        QCOMPARE(w.engine().lineCount(), 0);
        QCOMPARE(w.engine().nextLine(), 0);
        QCOMPARE(w.textFileName(), path);
        QTRY_VERIFY(watch.shown.constFirst().isNull()); // gone with the read
    }

    void aShortReadShowsNoProgressDialog() {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        ProgressWatch watch;
        f.openFile(f.file("list.txt", "A\nB\n"));
        QCOMPARE(f.window.engine().lineCount(), 2);
        QVERIFY(watch.shown.isEmpty());
    }

    // The dialog starts at the file chosen last, whether that file could be read, was
    // read or the dialog was cancelled since.
    void theFileDialogStartsAtTheFileChosenLast() {
        Fixture f;
        const QString list = f.file("list.txt", "A\n");
        const QString gone = f.dir.filePath(QStringLiteral("gone.txt"));
        const std::optional<QString> cancel;
        const QList<std::optional<QString>> answers{list, cancel, gone, cancel};
        for (const auto& answer : answers) {
            f.dialogs.fileAnswers.push_back(answer);
            f.window.mTickerOpenFile->trigger();
        }
        QStringList starts;
        for (const auto& call : f.dialogs.calls) {
            if (call.kind == ScriptedDialogs::Kind::OpenFile) {
                starts << call.text;
            }
        }
        QCOMPARE(starts, (QStringList{QString(), list, list, gone}));
    }

    void typedTextAfterAFileRepeats() {
        Fixture f;
        f.openFile(f.file("list.txt", "A\nB\n"));
        f.dialogs.inputAnswers.push_back(QStringLiteral("T"));
        f.window.mTickerSetText->trigger();
        QCOMPARE(f.window.engine().lineCount(), 0);
        ticks(f.window, 3 * 126);
        QCOMPARE(f.window.engine().tickerText(), QStringLiteral("T"));
        f.openFile(f.dir.filePath("list.txt"));
        QCOMPARE(f.window.engine().tickerText(), QStringLiteral("A"));
    }

    // --- Glimmra menu ---------------------------------------------------------------

    void colours_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<std::optional<platform::Color>>("answer");
        QTest::addColumn<bool>("changes");
        const std::optional<platform::Color> cancel;
        for (int item = 0; item < 5; ++item) {
            const QByteArray n = colourProperties[item];
            QTest::newRow(("cancel, " + n).constData()) << item << cancel << false;
            QTest::newRow(("0x00270F, " + n).constData())
                << item << std::optional<platform::Color>(0x00270F) << true;
            QTest::newRow(("0x12AB34, " + n).constData())
                << item << std::optional<platform::Color>(0x12AB34) << true;
        }
    }
    void colours() {
        QFETCH(int, item);
        QFETCH(std::optional<platform::Color>, answer);
        QFETCH(bool, changes);
        Fixture f;
        const usrGlimmra& g = *f.window.usrGlimmra1;
        QAction* actions[] = {f.window.mColorFrameBack, f.window.mColorLedHighBack,
                              f.window.mColorLedHighBorder, f.window.mColorLedLoBack,
                              f.window.mColorLedLoBorder};
        auto read = [&](int i) {
            return platform::fromQColor(g.property(colourProperties[i]).value<QColor>());
        };
        std::array<platform::Color, 5> before{};
        for (int i = 0; i < 5; ++i) {
            before[i] = read(i);
        }
        f.dialogs.colorAnswers.push_back(answer);
        actions[item]->trigger();
        QCOMPARE(f.dialogs.count(ScriptedDialogs::Kind::Color), 1);
        for (int i = 0; i < 5; ++i) {
            const platform::Color expected = (i == item && changes) ? *answer : before[i];
            QCOMPARE(read(i), expected);
        }
    }

    void shapes() {
        Fixture f;
        QAction* items[] = {f.window.mShape0, f.window.mShape1, f.window.mShape2, f.window.mShape3};
        for (int shape : {3, 0, 1, 2, 0}) {
            items[shape]->trigger();
            QCOMPARE(f.window.usrGlimmra1->Shape(), shape);
            QVERIFY(!items[shape]->isChecked());
        }
    }

    void doubleHeightSwitchesRows() {
        Fixture f;
        usrGlimmra& g = *f.window.usrGlimmra1;
        const QList<int> rows{14, 7, 14};
        for (int i = 0; i < rows.size(); ++i) {
            f.window.mCharsDH->trigger();
            QCOMPARE(g.Rows(), rows[i]);
            QCOMPARE(g.DoubleHeight(), rows[i] == 14);
            QCOMPARE(f.window.mCharsDH->isChecked(), rows[i] == 14);
        }
        // The window does not resize the widget for it.
        QCOMPARE(g.height(), platform::toPixels(915));
    }

    void toggledCharacterSettingsMirrorTheWidget_data() {
        QTest::addColumn<int>("item");
        QTest::newRow("Doppelte Breite") << 0;
        QTest::newRow("Invertiert") << 1;
    }
    void toggledCharacterSettingsMirrorTheWidget() {
        QFETCH(int, item);
        Fixture f;
        usrGlimmra& g = *f.window.usrGlimmra1;
        QAction* action = item == 0 ? f.window.mCharsDW : f.window.mCharsInverted;
        auto read = [&] { return item == 0 ? g.DoubleWidth() : g.Inverted(); };
        for (bool expected : {true, false, true}) {
            action->trigger();
            QCOMPARE(read(), expected);
            QCOMPARE(action->isChecked(), expected);
        }
        // Set behind the menu's back: the next click still toggles what the widget has.
        item == 0 ? g.SetDoubleWidth(false) : g.SetInverted(false);
        action->trigger();
        QCOMPARE(read(), true);
        QCOMPARE(action->isChecked(), true);
    }

    void doubleWidthLetsTheTextTravelTwiceAsFar() {
        Fixture f;
        f.window.mCharsDW->trigger();
        ticks(f.window, 120 + 263);
        QCOMPARE(f.window.engine().tickerX(), -263);
        ticks(f.window, 1);
        QCOMPARE(f.window.engine().tickerX(), 120);
    }

    void exitAndAbout() {
        Fixture f;
        f.window.show();
        bool tickedBehind = false;
        f.dialogs.whileAboutOpen = [&] {
            const int x = f.window.engine().tickerX();
            QTRY_VERIFY_WITH_TIMEOUT(f.window.engine().tickerX() != x, 5000);
            tickedBehind = true;
        };
        f.window.mHelpAbout->trigger();
        QCOMPARE(f.dialogs.count(ScriptedDialogs::Kind::About), 1);
        QVERIFY(tickedBehind);
        f.window.mTickerExit->trigger();
        QVERIFY(!f.window.isVisible());
    }

    // --- commands inside an open dialog --------------------------------------------

    // A modal dialog's loop goes on ticking, and on a slow machine it also delivers the
    // menu clicks queued behind the key that closes it: a command then runs inside
    // another's dialog. Whatever ran there, the ticker comes out answering its commands
    // and drawing its text.
    void aCommandInsideAnotherDialogLeavesTheTickerWorking_data() {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        for (const char* outer : {"Farbe", "Texteingabe", "Datei öffnen", "Über"}) {
            for (const char* inner :
                 {"Start", "Pause", "Stop", "Texteingabe", "Datei öffnen", "Farbe"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 open, %2").arg(outer, inner)))
                    << QString::fromUtf8(outer) << QString::fromUtf8(inner);
            }
        }
    }
    void aCommandInsideAnotherDialogLeavesTheTickerWorking() {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        Fixture f;
        frmMain& w = f.window;
        const QMap<QString, QAction*> items{{QStringLiteral("Start"), w.mTickerStart},
                                            {QStringLiteral("Pause"), w.mTickerPause},
                                            {QStringLiteral("Stop"), w.mTickerStop},
                                            {QStringLiteral("Texteingabe"), w.mTickerSetText},
                                            {QStringLiteral("Datei öffnen"), w.mTickerOpenFile},
                                            {QStringLiteral("Farbe"), w.mColorLedHighBack},
                                            {QStringLiteral("Über"), w.mHelpAbout}};
        const QString list = f.file("list.txt", "A\nB\n");
        f.dialogs.inputAnswers = {QStringLiteral("innen"), QStringLiteral("außen")};
        f.dialogs.fileAnswers = {list, list};
        f.dialogs.colorAnswers = {0x00FF00, 0x00FF00};
        bool ran = false;
        const auto inside = [&] {
            if (!std::exchange(ran, true)) {
                ticks(w, 5);
                items[inner]->trigger();
                ticks(w, 5);
            }
        };
        f.dialogs.whileInputOpen = f.dialogs.whileColorOpen = f.dialogs.whileFileOpen =
            f.dialogs.whileAboutOpen = inside;
        ticks(w, 30);
        items[outer]->trigger();
        QVERIFY(ran);

        f.dialogs.whileInputOpen = f.dialogs.whileColorOpen = f.dialogs.whileFileOpen =
            f.dialogs.whileAboutOpen = nullptr;
        f.dialogs.inputAnswers = {QStringLiteral("Ende")};
        const int asked = f.dialogs.count(ScriptedDialogs::Kind::Input);
        w.mTickerSetText->trigger();
        QCOMPARE(f.dialogs.count(ScriptedDialogs::Kind::Input), asked + 1);
        QCOMPARE(w.engine().tickerText(), QStringLiteral("Ende"));
        w.mTickerStart->trigger();
        QVERIFY(w.Timer1->isActive());
        ticks(w, 20);
        QVERIFY(anyLit(*w.usrGlimmra1));
        QCOMPARE(w.engine().tickerX(), 100);
    }

    // --- layout ---------------------------------------------------------------------

    void layout_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("widget"); // all in pixels
        // 4000 x 1000 twips outside: 260 x 33.3 pixels inside, rounded up to 34, so the
        // window is 4000 x 1010 twips and the widget 3900 x 210.
        const QSize minimum(260, 34);
        QTest::newRow("too small both ways") << QSize(40, 10) << minimum << QSize(260, 14);
        QTest::newRow("too narrow") << QSize(100, 200) << QSize(260, 200) << QSize(260, 180);
        QTest::newRow("too low") << QSize(700, 5) << QSize(700, 34) << QSize(700, 14);
        QTest::newRow("large") << QSize(900, 300) << QSize(900, 300) << QSize(900, 280);
    }
    void layout() {
        QFETCH(QSize, asked);
        QFETCH(QSize, window);
        QFETCH(QSize, widget);
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.window.resize(asked);
        QTRY_COMPARE(f.window.size(), window);
        QVERIFY(platform::outerWidthTwips(&f.window) >= 4000);
        QVERIFY(platform::outerHeightTwips(&f.window) >= 1000);
        QTRY_COMPARE(f.window.usrGlimmra1->size(), widget);
        QCOMPARE(f.window.usrGlimmra1->pos(), QPoint(0, 0));
    }

    void minimisedLeavesTheWidgetAlone() {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        const QSize before = f.window.usrGlimmra1->size();
        f.window.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(f.window.isMinimized());
        f.window.resize(900, 300);
        QCoreApplication::processEvents();
        QCOMPARE(f.window.usrGlimmra1->size(), before);
        f.window.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(f.window.usrGlimmra1->size(), QSize(900, 280));
    }
};

QTEST_MAIN(TestTickerWindow)
#include "test_tickertape_window.moc"
