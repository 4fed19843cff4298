// The editor as a user meets it: draw a glyph with real clicks and a drag, store and
// save it, quit, and find it again in the file and on the next start.
#include "glimmra/charset.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString caption = QStringLiteral("QX-Glimmra-ZeichenEditor");

// Places of the editor's controls, from its design in twips (15 to a pixel), below
// the menu bar. The window has no frame here: no window manager runs.
struct EditorScreen {
    QRect window;
    int menuBar = 0;

    QPoint client(double twipsX, double twipsY) const {
        return {window.x() + int(twipsX / 15), window.y() + menuBar + int(twipsY / 15)};
    }
    // The editing grid lies at 120, 120 and is 1755 x 2355 twips; 6 x 8 LEDs fill it.
    QPoint led(int column, int row) const {
        return client(120 + (column + 0.5) * 1755 / 6, 120 + (row + 0.5) * 2355 / 8);
    }
    QPoint changeButton() const { return client(2580 + 1395 / 2, 120 + 375 / 2); }
    QPoint clearButton() const { return client(2580 + 1395 / 2, 600 + 375 / 2); }
};

EditorScreen locate(e2e::XSession& x, const QString& id) {
    EditorScreen s;
    s.window = x.geometry(id);
    s.menuBar = s.window.height() - 3960 / 15;
    return s;
}

bool isLit(QRgb c) {
    return qRed(c) > 0xC0 && qGreen(c) < 0x60 && qBlue(c) < 0x60;
}
bool isUnlit(QRgb c) {
    return qRed(c) >= 0x20 && qRed(c) <= 0x60 && qGreen(c) < 0x20;
}

// Opens the menu "Zeichensatz" with its access key and waits until it shows, so that
// the next key reaches the menu and not the editor, however slow the machine is.
bool openCharsetMenu(e2e::XSession& x, const EditorScreen& screen) {
    x.key("alt+z");
    // The menu covers the editing grid, whose colours all have little blue.
    const QPoint inMenu = screen.client(900, 450);
    return e2e::waitUntil(
        [&] { return qBlue(e2e::XSession::rgbAt(x.screenshot(), inMenu.x(), inMenu.y())) > 0x90; },
        20000);
}

QString colourText(QRgb c) {
    return QString::number(c & 0xFFFFFF, 16).rightJustified(6, '0');
}

} // namespace

class TestGlyphforgeE2E : public QObject {
    Q_OBJECT

private slots:
    void drawSaveQuitAndStartAgain() {
        const QString program = qEnvironmentVariable("BIN_glyphforge");
        QVERIFY2(QFile::exists(program), "BIN_glyphforge names no program");
        e2e::XSession x;
        QVERIFY2(x.isRunning(), qPrintable(x.error()));
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath("QXCharSet.txt");

        QProcess* first = x.launch(program, {}, dir.path());
        QString id = x.waitForWindow(caption, 60000);
        QVERIFY2(!id.isEmpty(), "the editor window did not appear");
        EditorScreen screen = locate(x, id);
        QCOMPARE(screen.window.width(), 4125 / 15);
        x.focus(id);

        // Start from an empty grid: the top-left LED, and a drag along the bottom row.
        x.click(screen.clearButton().x(), screen.clearButton().y());
        x.click(screen.led(0, 0).x(), screen.led(0, 0).y());
        x.moveMouse(screen.led(1, 7).x(), screen.led(1, 7).y());
        x.mouseDown(1);
        for (int column = 2; column <= 5; ++column) {
            x.moveMouse(screen.led(column, 7).x(), screen.led(column, 7).y());
        }
        x.mouseUp(1);

        QImage shot = x.screenshot();
        const QList<QPoint> lit{{0, 0}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}};
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 8; ++r) {
                const QRgb colour =
                    e2e::XSession::rgbAt(shot, screen.led(c, r).x(), screen.led(c, r).y());
                const bool on = lit.contains(QPoint(c, r));
                QVERIFY2(on ? isLit(colour) : isUnlit(colour),
                         qPrintable(QStringLiteral("LED %1,%2 shows %3")
                                        .arg(c)
                                        .arg(r)
                                        .arg(colourText(colour))));
            }
        }

        x.click(screen.changeButton().x(), screen.changeButton().y());
        QVERIFY2(openCharsetMenu(x, screen), "the menu did not open");
        x.key("s");
        QVERIFY2(e2e::waitUntil([&] { return QFile::exists(file); }, 20000), "nothing was saved");

        // Saved, so quitting asks nothing.
        QVERIFY2(openCharsetMenu(x, screen), "the menu did not open");
        x.key("b");
        QVERIFY2(first->state() == QProcess::NotRunning || first->waitForFinished(30000),
                 "the editor did not end");
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);

        glimmra::Charset saved;
        QVERIFY(saved.load(file));
        QCOMPARE(saved.glyph(65), (glimmra::Glyph{1, 128, 128, 128, 128, 128}));
        QCOMPARE(saved.glyph(66), glimmra::Charset::builtin().glyph(66));
        QFile text(file);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(text.readAll().contains("\n65  # A\n#.....\n......\n......\n......\n......\n"
                                        "......\n......\n.#####\n"));

        // The next start shows the saved glyph of code 65, not the built-in A.
        x.launch(program, {}, dir.path());
        id = x.waitForWindow(caption, 60000);
        QVERIFY2(!id.isEmpty(), "the editor window did not appear again");
        screen = locate(x, id);
        QVERIFY(e2e::waitUntil(
            [&] {
                shot = x.screenshot();
                return isLit(
                    e2e::XSession::rgbAt(shot, screen.led(0, 0).x(), screen.led(0, 0).y()));
            },
            20000));
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 8; ++r) {
                const QRgb colour =
                    e2e::XSession::rgbAt(shot, screen.led(c, r).x(), screen.led(c, r).y());
                const bool on = lit.contains(QPoint(c, r));
                QVERIFY2(on ? isLit(colour) : isUnlit(colour),
                         qPrintable(QStringLiteral("after restart LED %1,%2 shows %3")
                                        .arg(c)
                                        .arg(r)
                                        .arg(colourText(colour))));
            }
        }
    }
};

QTEST_MAIN(TestGlyphforgeE2E)
#include "test_glyphforge_e2e.moc"
