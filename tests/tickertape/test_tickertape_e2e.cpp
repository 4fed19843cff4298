// The real program under Xvfb: the title text scrolls; a file chosen through the real
// file dialog scrolls its first line in, and the dialog starts there the next time;
// files that are no files are refused, a long read shows its progress dialog and gives
// up on "Abbrechen"; in the About dialog a focused button takes Enter, and its message
// box lies over it, with even margins and plain buttons.
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString caption = QStringLiteral("QX-Glimmra-Laufschrift");
constexpr int columns = 120;
constexpr int frame = 2; // the widget's sunken frame

// A lit LED is bright red: its inside 0x0000FF and its rim 0x8080FF.
bool lit(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 150 && qBlue(c) < 150;
}

// For each LED column of the widget, which pixel rows of the window are lit along the
// column's centre line. The widget spans the window's width; the menu bar is never lit.
QList<QByteArray> columnPattern(const QImage& shot, const QRect& window) {
    QList<QByteArray> out;
    const int w = window.width() - 2 * frame;
    for (int c = 0; c < columns; ++c) {
        const int x = window.x() + frame + ((c * w / columns) + ((c + 1) * w / columns)) / 2;
        QByteArray rows(window.height(), '.');
        for (int y = 0; y < window.height(); ++y) {
            if (lit(shot.pixel(x, window.y() + y))) {
                rows[y] = '#';
            }
        }
        out << rows;
    }
    return out;
}

int litColumns(const QList<QByteArray>& p) {
    int n = 0;
    for (const QByteArray& rows : p) {
        n += rows.contains('#') ? 1 : 0;
    }
    return n;
}

// How many LED columns the second picture lies left of the first, or 0 when it is not
// the first one moved left (still, moved right, or another text).
int leftShift(const QList<QByteArray>& first, const QList<QByteArray>& second) {
    for (int k = 1; k < columns / 2; ++k) {
        int litSeen = 0;
        bool same = true;
        for (int c = 0; c + k < columns && same; ++c) {
            same = second[c] == first[c + k];
            litSeen += second[c].contains('#') ? 1 : 0;
        }
        if (same && litSeen >= 5) {
            return k;
        }
    }
    return 0;
}

// Two screenshots about 100 ms apart; the shift of the lit pattern between them.
int shiftOverOneTenthSecond(e2e::XSession& x, const QRect& g, QList<QByteArray>* later = nullptr) {
    const QList<QByteArray> a = columnPattern(x.screenshot(), g);
    e2e::pause(100);
    const QList<QByteArray> b = columnPattern(x.screenshot(), g);
    if (later) {
        *later = b;
    }
    return litColumns(a) > 0 ? leftShift(a, b) : 0;
}

// Pixels of the green and red pictures some styles put on dialog buttons.
int colouredPixels(const QImage& shot, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            const bool green = qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
            const bool red = qRed(c) > qGreen(c) + 80 && qRed(c) > qBlue(c) + 80;
            n += green || red ? 1 : 0;
        }
    }
    return n;
}

// How many separate runs of lit rows a column shows: 1 for "-", 2 for "=".
int litRuns(const QByteArray& rows) {
    int runs = 0;
    for (qsizetype y = 0; y < rows.size(); ++y) {
        runs += rows[y] == '#' && (y == 0 || rows[y - 1] != '#') ? 1 : 0;
    }
    return runs;
}

// A window of dialog size other than `except`, as soon as one is shown.
QString otherWindow(e2e::XSession& x, const QString& except, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QByteArray out = x.run(QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral(".")});
        for (const QByteArray& raw : out.trimmed().split('\n')) {
            const QString id = QString::fromLatin1(raw);
            // A closing menu may still be mapped for a moment: a dialog is large.
            const QRect r = id.isEmpty() || id == except ? QRect() : x.geometry(id);
            if (r.width() >= 300 && r.height() >= 200) {
                e2e::pause(500); // let the dialog settle and take the focus
                return id;
            }
        }
        e2e::pause(100);
    }
    return {};
}

} // namespace

class TestTickerE2E : public QObject {
    Q_OBJECT

    std::unique_ptr<e2e::XSession> session;
    QString window;
    QRect geometry;
    QTemporaryDir dir;

private slots:
    void init() {
        session = std::make_unique<e2e::XSession>();
        QVERIFY2(session->isRunning(), qPrintable(session->error()));
        session->launch(qEnvironmentVariable("BIN_tickertape"), {}, dir.path());
        window = session->waitForWindow(caption, 60000);
        QVERIFY(!window.isEmpty());
        geometry = session->geometry(window);
        QVERIFY(geometry.width() > 200 && geometry.height() > 30);
    }
    void cleanup() { session.reset(); }

    // "Laufschrift", then down to its fifth item, "Datei öffnen...": the dialog's id.
    QString openFileDialog() {
        session->click(geometry.x() + 30, geometry.y() + 9);
        for (int i = 0; i < 5; ++i) {
            session->key(QStringLiteral("Down"));
        }
        session->key(QStringLiteral("Return"));
        const QString dialog = otherWindow(*session, window, 30000);
        if (!dialog.isEmpty()) {
            session->focus(dialog);
        }
        return dialog;
    }

    QString nameOf(const QString& id) {
        return QString::fromUtf8(
            session->run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id})
                .trimmed());
    }

    // Types `path` over whatever the name field holds, then Return.
    void choose(const QString& dialog, const QString& path) {
        const QString name = nameOf(dialog);
        session->key(QStringLiteral("ctrl+a"));
        session->type(path);
        session->key(QStringLiteral("Return"));
        QVERIFY(session->waitForWindowGone(name, 30000));
    }

    // Whether, within a few seconds, only a text of `runs` lit runs a column (every
    // character alike) moves left across the widget.
    bool seesMovingText(int runs) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            QList<QByteArray> shot;
            const int shift = shiftOverOneTenthSecond(*session, geometry, &shot);
            QSet<QByteArray> kinds;
            for (const QByteArray& rows : shot) {
                if (rows.contains('#')) {
                    kinds.insert(rows);
                }
            }
            if (shift > 0 && kinds.size() == 1 && litColumns(shot) >= 5 &&
                litRuns(*kinds.begin()) == runs) {
                return true;
            }
        }
        return false;
    }

    bool titleScrolls() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (shiftOverOneTenthSecond(*session, geometry) > 0) {
                return true;
            }
        }
        return false;
    }

    void theTitleScrollsLeft() {
        // A slow machine may miss a frame or restart the text between the shots: retry.
        int shift = 0;
        for (int attempt = 0; attempt < 20 && shift == 0; ++attempt) {
            shift = shiftOverOneTenthSecond(*session, geometry);
        }
        QVERIFY2(shift > 0, "the lit pattern did not move left");
    }

    // The second opening starts in the folder of the file chosen first, with its name:
    // Return alone loads it again. The file lies apart from the working folder, so a
    // dialog that started there would not find it and stay open.
    void aFileChosenInTheDialogScrollsInAndIsOfferedAgain() {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("texte")));
        const QString path = dir.filePath(QStringLiteral("texte/zeilen.txt"));
        const auto write = [&](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        write(QByteArray(30, '-') + "\r\nZweite Zeile\r\n");
        QString dialog = openFileDialog();
        QVERIFY2(!dialog.isEmpty(), "no file dialog");
        choose(dialog, path);
        QVERIFY2(seesMovingText(1), "the file's first line did not scroll in");

        write(QByteArray(30, '=') + "\r\nZweite Zeile\r\n");
        dialog = openFileDialog();
        QVERIFY2(!dialog.isEmpty(), "no file dialog the second time");
        const QString name = nameOf(dialog);
        session->key(QStringLiteral("Return"));
        QVERIFY2(session->waitForWindowGone(name, 30000),
                 "the dialog did not start at the file chosen last");
        QVERIFY2(seesMovingText(2), "the file was not loaded again");
    }

    // A FIFO with no writer would block the open for good, /dev/zero the read: both
    // are refused with the message, and the ticker runs on.
    void filesThatAreNoFilesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("FIFO with no writer") << "fifo";
        QTest::newRow("/dev/zero") << "/dev/zero";
    }
    void filesThatAreNoFilesAreRefused() {
        QFETCH(QString, name);
        const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
        if (!name.startsWith(u'/')) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const QString dialog = openFileDialog();
        QVERIFY2(!dialog.isEmpty(), "no file dialog");
        choose(dialog, path);
        const QString box = session->waitForWindow(QStringLiteral("tickertape"), 15000);
        QVERIFY2(!box.isEmpty(), "no message box");
        const QRect r = session->geometry(box);
        // Over its own window, not in the middle of the screen.
        QVERIFY2(r.intersects(geometry),
                 qPrintable(QStringLiteral("box at %1,%2").arg(r.x()).arg(r.y())));
        session->focus(box);
        session->key(QStringLiteral("Return"));
        QVERIFY(session->waitForWindowGone(QStringLiteral("tickertape"), 10000));
        QVERIFY2(titleScrolls(), "the ticker did not run on");
    }

    // A sparse file of 64 GiB without a line end takes long to read: the progress
    // dialog shows over the window, and a click on "Abbrechen" ends the read at once.
    void aLongReadShowsItsProgressAndCancels() {
        const QString path = dir.filePath(QStringLiteral("endlos.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Anfang ");
            QVERIFY(f.resize(qint64(64) << 30));
        }
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        if (qint64(info.st_blocks) * 512 > 1024 * 1024) {
            QSKIP("the file system here does not keep the file sparse");
        }
        const QString dialog = openFileDialog();
        QVERIFY2(!dialog.isEmpty(), "no file dialog");
        choose(dialog, path);
        const QString progress = session->waitForWindow(QStringLiteral("tickertape"), 15000);
        QVERIFY2(!progress.isEmpty(), "no progress dialog");
        const QRect r = session->geometry(progress);
        QVERIFY(r.intersects(geometry));
        const QImage shot = session->screenshot();
        // The ticker stands still and blank while the file is read.
        QCOMPARE(litColumns(columnPattern(shot, geometry)), 0);

        // "Abbrechen" sits at the dialog's bottom right.
        session->click(r.right() - 52, r.bottom() - 22);
        QVERIFY2(session->waitForWindowGone(QStringLiteral("tickertape"), 5000),
                 "the progress dialog stayed");
        QVERIFY2(titleScrolls(), "the ticker did not run on after the cancelled read");
    }

    // The input box's OK and Abbrechen are plain buttons too, and it opens over the window.
    void theInputBoxHasPlainButtons() {
        session->click(geometry.x() + 30, geometry.y() + 9);
        for (int i = 0; i < 4; ++i) {
            session->key(QStringLiteral("Down"));
        }
        session->key(QStringLiteral("Return"));
        const QString box = session->waitForWindow(QStringLiteral("tickertape"), 15000);
        QVERIFY2(!box.isEmpty(), "no input box");
        const QRect r = session->geometry(box);
        QVERIFY(r.intersects(geometry));
        QCOMPARE(colouredPixels(session->screenshot(), r), 0);
        session->focus(box);
        session->key(QStringLiteral("Escape"));
        QVERIFY(session->waitForWindowGone(QStringLiteral("tickertape"), 10000));
    }

    // Tab onto "Systeminfo...", Return: that button answers (no tool here, so its
    // message); back on OK, Return closes the dialog.
    void aboutDialogEnterGoesToTheFocusedButton() {
        session->click(geometry.x() + 30, geometry.y() + 9);
        session->key(QStringLiteral("Left")); // round to "?"
        session->key(QStringLiteral("Down"));
        session->key(QStringLiteral("Return"));
        const QString aboutCaption = QStringLiteral("Info zu tickertape");
        const QString about = session->waitForWindow(aboutCaption, 15000);
        QVERIFY2(!about.isEmpty(), "no About dialog");
        const QRect aboutRect = session->geometry(about);
        session->focus(about);
        session->key(QStringLiteral("Tab"));
        session->key(QStringLiteral("Return"));
        const QString box = session->waitForWindow(QStringLiteral("tickertape"), 15000);
        QVERIFY2(!box.isEmpty(), "Return on Systeminfo... gave no message");
        const QRect r = session->geometry(box);
        const QImage shot = session->screenshot();
        QVERIFY2(aboutRect.contains(r), "the message box is not over the About dialog");

        // The text: the same margin left and right, and no icon's room before it.
        int left = r.width(), right = -1, top = r.height();
        for (int y = 0; y < r.height() / 2; ++y) {
            for (int x = 0; x < r.width(); ++x) {
                if (qGray(shot.pixel(r.x() + x, r.y() + y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
            }
        }
        QVERIFY2(right > left, "no text in the message box");
        const int rightMargin = r.width() - 1 - right;
        QVERIFY2(std::abs(left - rightMargin) <= 3 && left < 20,
                 qPrintable(QStringLiteral("margins %1 and %2").arg(left).arg(rightMargin)));
        // Plain buttons: nothing of the style's green and red button icons.
        QCOMPARE(colouredPixels(shot, r), 0);

        session->focus(box);
        session->key(QStringLiteral("Return"));
        QVERIFY(session->waitForWindowGone(QStringLiteral("tickertape"), 10000));
        QVERIFY2(session->waitForWindow(aboutCaption, 2000) == about,
                 "the About dialog closed with the message");
        session->focus(about);
        session->key(QStringLiteral("Tab"));
        session->key(QStringLiteral("Return"));
        QVERIFY2(session->waitForWindowGone(aboutCaption, 10000), "Return on OK did not close");
    }
};

QTEST_MAIN(TestTickerE2E)
#include "test_tickertape_e2e.moc"
