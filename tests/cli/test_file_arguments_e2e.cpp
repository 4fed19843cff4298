// The two programs that take a file, started with one under Xvfb as from a shell:
// tickertape runs the file's lines at once, glyphforge shows, saves and on closing
// writes the named file and leaves "QXCharSet.txt" alone.
#include <Glimmra/charset.h>
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- tickertape: 120 x 7 LEDs across the window, below the menu bar ---

bool tickerLit(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 150 && qBlue(c) < 150;
}

// The LED rows with a lit LED centre, and how many lit centres there are.
QSet<int> litTickerRows(const QImage& shot, const QRect& window, int* count) {
    constexpr int frame = 2;
    const int width = 9015 / 15 - 2 * frame;
    const int height = 915 / 15 - 2 * frame;
    const int top = window.bottom() + 1 - 930 / 15 + frame; // the client area's top
    QSet<int> rows;
    *count = 0;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 120; ++c) {
            const int x = window.x() + frame + (c * width / 120 + (c + 1) * width / 120) / 2;
            const int y = top + (r * height / 7 + (r + 1) * height / 7) / 2;
            if (tickerLit(shot.pixel(x, y))) {
                rows.insert(r);
                ++*count;
            }
        }
    }
    return rows;
}

// --- glyphforge: the 6 x 8 editing grid at 120, 120 twips, 1755 x 2355 ---

QPoint gridLed(const QRect& window, int column, int row) {
    const int menuBar = window.height() - 3960 / 15;
    return {window.x() + int((120 + (column + 0.5) * 1755 / 6) / 15),
            window.y() + menuBar + int((120 + (row + 0.5) * 2355 / 8) / 15)};
}

bool gridLit(QRgb c) {
    return qRed(c) > 0xC0 && qGreen(c) < 0x60 && qBlue(c) < 0x60;
}

QByteArray barSet() {
    return "QXCharSet 1\n65\n#.....\n#.....\n#.....\n#.....\n#.....\n#.....\n#.....\n#.....\n";
}

QByteArray dotSet() {
    return "QXCharSet 1\n65\n#.....\n......\n......\n......\n......\n......\n......\n......\n";
}

} // namespace

class TestFileArgumentsE2E : public QObject {
    Q_OBJECT

private slots:
    void tickertapeRunsTheLinesOfItsFile() {
        const QString program = qEnvironmentVariable("BIN_tickertape");
        QVERIFY2(QFile::exists(program), "BIN_tickertape names no program");
        e2e::XSession x;
        QVERIFY2(x.isRunning(), qPrintable(x.error()));
        QTemporaryDir dir;
        // Dashes light one LED row only; the title text the ticker starts with lights all.
        writeFile(dir.filePath("striche.txt"), QByteArray(40, '-') + "\r\n");
        x.launch(program, {QStringLiteral("striche.txt")}, dir.path());
        const QString id = x.waitForWindow(QStringLiteral("QX-Glimmra-Laufschrift"), 60000);
        QVERIFY2(!id.isEmpty(), "the ticker window did not appear");
        const QRect window = x.geometry(id);

        QSet<int> rows;
        int count = 0;
        QVERIFY2(e2e::waitUntil(
                     [&] {
                         rows = litTickerRows(x.screenshot(), window, &count);
                         return count >= 10;
                     },
                     20000),
                 "nothing lit on the ticker");
        // From the first picture on only the one row: the file was loaded at the start.
        QCOMPARE(rows.size(), 1);
        QImage before = x.screenshot();
        QVERIFY2(e2e::waitUntil([&] { return x.screenshot() != before; }, 5000),
                 "the dashes do not move");
        rows = litTickerRows(x.screenshot(), window, &count);
        QCOMPARE(rows.size(), 1);
    }

    void glyphforgeEditsItsFile() {
        const QString program = qEnvironmentVariable("BIN_glyphforge");
        QVERIFY2(QFile::exists(program), "BIN_glyphforge names no program");
        e2e::XSession x;
        QVERIFY2(x.isRunning(), qPrintable(x.error()));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sätze"));
        const QString named = dir.filePath("sätze/punkt.txt");
        const QString decoy = dir.filePath("QXCharSet.txt");
        writeFile(named, dotSet());
        writeFile(decoy, barSet());

        QProcess* editor = x.launch(program, {QStringLiteral("sätze/punkt.txt")}, dir.path());
        const QString id = x.waitForWindow(QStringLiteral("QX-Glimmra-ZeichenEditor"), 60000);
        QVERIFY2(!id.isEmpty(), "the editor window did not appear");
        const QRect window = x.geometry(id);
        x.focus(id);

        // The named file's A: the top-left LED alone, not the decoy's bar.
        QImage shot;
        QVERIFY2(e2e::waitUntil(
                     [&] {
                         shot = x.screenshot();
                         const QPoint p = gridLed(window, 0, 0);
                         return gridLit(shot.pixel(p));
                     },
                     20000),
                 "the named file's glyph is not shown");
        for (int row = 1; row < 8; ++row) {
            const QPoint p = gridLed(window, 0, row);
            QVERIFY2(!gridLit(shot.pixel(p)), qPrintable(QStringLiteral("row %1 lit").arg(row)));
        }

        // "CLS" and "Ändern", then "Beenden": the question, Enter for its default "Ja".
        const int menuBar = window.height() - 3960 / 15;
        const auto button = [&](double left, double top) {
            x.click(window.x() + int((left + 1395 / 2) / 15),
                    window.y() + menuBar + int((top + 375 / 2) / 15));
        };
        button(2580, 600);
        button(2580, 120);
        // "Beenden" in the menu "Zeichensatz", once the menu shows over the grid.
        x.key(QStringLiteral("alt+z"));
        const QPoint inMenu(window.x() + 900 / 15, window.y() + menuBar + 450 / 15);
        QVERIFY2(e2e::waitUntil([&] { return qBlue(x.screenshot().pixel(inMenu)) > 0x90; }, 20000),
                 "the menu did not open");
        x.key(QStringLiteral("b"));
        const QString box = x.waitForWindow(QStringLiteral("glyphforge"), 20000);
        QVERIFY2(!box.isEmpty(), "no question on closing");
        x.focus(box);
        x.key(QStringLiteral("Return"));
        QVERIFY2(editor->state() == QProcess::NotRunning || editor->waitForFinished(30000),
                 "the editor did not end");
        QCOMPARE(editor->exitCode(), 0);

        glimmra::Charset saved;
        QVERIFY(saved.load(named));
        QCOMPARE(saved.glyph(65), (glimmra::Glyph{0, 0, 0, 0, 0, 0}));
        QCOMPARE(readFile(decoy), barSet());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"QXCharSet.txt"});
    }
};

QTEST_MAIN(TestFileArgumentsE2E)
#include "test_file_arguments_e2e.moc"
