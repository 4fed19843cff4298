// The ticker started with a file: once the window shows, the file goes through the same
// load as one chosen with "Datei öffnen...", with the same lines, limits and messages.
#include "scripted_dialogs.h"
#include "tickertape/frmMain.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using testsupport::ScriptedDialogs;
using tickertape::frmMain;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        qFatal("cannot write the fixture file");
    }
    return path;
}

// What a window shows after loading a file, and what it said about it.
struct Outcome {
    QStringList lines;
    QString ticker;
    QString fileName;
    QStringList messages;
    bool running = false;
};

Outcome outcome(const frmMain& w, const ScriptedDialogs& d) {
    return {w.engine().textLines().mid(0, w.engine().lineCount()), w.engine().tickerText(),
            w.textFileName(), d.messages(), w.Timer1->isActive()};
}

// The same file through "Datei öffnen...".
Outcome throughTheMenu(const QString& path) {
    ScriptedDialogs dialogs;
    frmMain w(dialogs);
    dialogs.fileAnswers.push_back(path);
    w.mTickerOpenFile->trigger();
    return outcome(w, dialogs);
}

} // namespace

class TestTickerStartFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void sameAsTheFileCommand_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: nothing is written
        QTest::addColumn<bool>("folder");
        QByteArray many;
        for (int i = 1; i <= 2000; ++i) {
            many += "Zeile " + QByteArray::number(i) + "\r\n";
        }
        QTest::newRow("lines with a gap") << "abc.txt" << QByteArray("A\r\n\r\nB\nC") << false;
        QTest::newRow("2000 lines") << "many.txt" << many << false;
        QTest::newRow("Windows-1252") << "ansi.txt"
                                      << QByteArray("Gr\xFC\xDF"
                                                    "e\n")
                                      << false;
        QTest::newRow("missing") << "gone.txt" << QByteArray() << false;
        QTest::newRow("a folder") << "folder" << QByteArray() << true;
        QTest::newRow("no text in it") << "empty.txt" << QByteArray("\r\n\n") << false;
    }
    void sameAsTheFileCommand() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QString path = dir.filePath(name);
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else if (!bytes.isEmpty()) {
            path = writeFile(dir, name, bytes);
        }
        const Outcome expected = throughTheMenu(path);

        ScriptedDialogs dialogs;
        frmMain w(dialogs, path);
        QCOMPARE(w.engine().lineCount(), 0); // nothing before the window shows
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.textFileName(), path);
        const Outcome got = outcome(w, dialogs);
        QCOMPARE(got.lines, expected.lines);
        QCOMPARE(got.ticker, expected.ticker);
        QCOMPARE(got.messages, expected.messages);
        QCOMPARE(got.running, expected.running);
        QCOMPARE(dialogs.count(ScriptedDialogs::Kind::OpenFile), 0);
    }

    void theFileIsReadOnlyOnce() {
        const QString path = writeFile(dir, "once.txt", "Erste\n");
        ScriptedDialogs dialogs;
        frmMain w(dialogs, path);
        w.show();
        QTRY_COMPARE(w.engine().textLines().value(0), QStringLiteral("Erste"));
        writeFile(dir, "once.txt", "Zweite\n");
        w.hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        QCOMPARE(w.engine().textLines().value(0), QStringLiteral("Erste"));
    }

    void withoutAFileTheTitleRuns() {
        ScriptedDialogs dialogs;
        frmMain w(dialogs);
        const QString title = w.engine().tickerText();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        QCOMPARE(w.engine().tickerText(), title);
        QVERIFY(w.textFileName().isEmpty());
        QVERIFY(dialogs.calls.isEmpty());
    }
};

QTEST_MAIN(TestTickerStartFile)
#include "test_tickertape_start_file.moc"
