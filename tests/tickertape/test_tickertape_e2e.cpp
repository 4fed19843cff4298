// The real program under Xvfb: the title text scrolls, and a file chosen through the
// real file dialog scrolls its first line in.
#include "xsession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

    void theTitleScrollsLeft() {
        // A slow machine may miss a frame or restart the text between the shots: retry.
        int shift = 0;
        for (int attempt = 0; attempt < 20 && shift == 0; ++attempt) {
            shift = shiftOverOneTenthSecond(*session, geometry);
        }
        QVERIFY2(shift > 0, "the lit pattern did not move left");
    }

    void aFileChosenInTheDialogScrollsItsFirstLineIn() {
        const QString path = dir.filePath(QStringLiteral("zeilen.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(30, '-') + "\r\nZweite Zeile\r\n");
        }
        // "Laufschrift", then down to its fifth item, "Datei öffnen...".
        session->click(geometry.x() + 30, geometry.y() + 9);
        for (int i = 0; i < 5; ++i) {
            session->key(QStringLiteral("Down"));
        }
        session->key(QStringLiteral("Return"));
        const QString dialog = otherWindow(*session, window, 30000);
        QVERIFY2(!dialog.isEmpty(), "no file dialog");
        const QString dialogName = QString::fromUtf8(
            session->run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), dialog})
                .trimmed());
        QVERIFY(!dialogName.isEmpty());
        session->focus(dialog);
        session->type(path);
        session->key(QStringLiteral("Return"));
        QVERIFY(session->waitForWindowGone(dialogName, 30000));

        // Only the dashes: every lit LED column shows the same single-row pattern, and it
        // moves left.
        bool seen = false;
        for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
            QList<QByteArray> shot;
            const int shift = shiftOverOneTenthSecond(*session, geometry, &shot);
            QSet<QByteArray> kinds;
            for (const QByteArray& rows : shot) {
                if (rows.contains('#')) {
                    kinds.insert(rows);
                }
            }
            seen = shift > 0 && kinds.size() == 1 && litColumns(shot) >= 5;
        }
        QVERIFY2(seen, "the file's first line did not scroll in");
    }
};

QTEST_MAIN(TestTickerE2E)
#include "test_tickertape_e2e.moc"
