// The editor as a user meets it: draw a glyph with real clicks and a drag, store and
// save it, quit, and find it again in the file and on the next start; choose codes with
// real keys, on the scroll bar, through dead keys and past the menus.
#include "program_copy.h"
#include "unusual_files.h"
#include "xsession.h"
#include <Glimmra/charset.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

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

// The editing grid as the screen shows it, or nothing while an LED is neither lit nor unlit.
std::optional<glimmra::Glyph> shownGlyph(const QImage& shot, const EditorScreen& screen) {
    glimmra::Glyph g{};
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 8; ++r) {
            const QRgb colour =
                e2e::XSession::rgbAt(shot, screen.led(c, r).x(), screen.led(c, r).y());
            if (isLit(colour)) {
                g[static_cast<std::size_t>(c)] |= static_cast<std::uint8_t>(1u << r);
            } else if (!isUnlit(colour)) {
                return std::nullopt;
            }
        }
    }
    return g;
}

// A character set in which every glyph spells its own code, so that the grid tells which
// code is chosen, control codes included; a drawing spells none.
glimmra::Glyph codeGlyph(int code) {
    return {std::uint8_t(code), std::uint8_t(255 - code), 0xA5, 0x5A, 0xA5, 0x5A};
}

std::optional<int> codeOf(const glimmra::Glyph& g) {
    return g == codeGlyph(g[0]) ? std::optional<int>(g[0]) : std::nullopt;
}

QString glyphText(const std::optional<glimmra::Glyph>& g) {
    if (!g) {
        return QStringLiteral("no clear picture");
    }
    if (const auto code = codeOf(*g)) {
        return QStringLiteral("code %1").arg(*code);
    }
    QStringList bytes;
    for (const std::uint8_t b : *g) {
        bytes << QString::number(b);
    }
    return QStringLiteral("drawing {%1}").arg(bytes.join(", "));
}

// The editor started in a folder of its own on the code-spelling character set, with the
// keyboard layout given, focused and ready for keys.
class Editor {
public:
    // `asUserInReadOnlyFolder`: the editor runs as the user nobody, in a folder of mode
    // 0555 that holds a character-set file of mode 0666. `fileSizeLimit`: the editor
    // runs under that limit in bytes (ulimit -f), none when 0.
    explicit Editor(const QString& layout = QStringLiteral("us"),
                    bool asUserInReadOnlyFolder = false, int fileSizeLimit = 0) {
        if (!x.isRunning()) {
            error_ = x.error();
            return;
        }
        // The layout must be in place before the program reads the keyboard map.
        x.run(QStringLiteral("setxkbmap"), {layout});
        const QByteArray query = x.run(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
        if (!QString::fromLatin1(query).contains(QRegularExpression("layout: *" + layout + "\n"))) {
            error_ = QStringLiteral("the keyboard layout %1 cannot be set: %2")
                         .arg(layout, QString::fromLatin1(query));
            return;
        }
        glimmra::Charset set;
        for (int code = 0; code < 256; ++code) {
            set.setGlyph(code, codeGlyph(code));
        }
        if (!set.save(QDir(dir_.path()).filePath(QStringLiteral("QXCharSet.txt")))) {
            error_ = QStringLiteral("the character set was not written");
            return;
        }
        const QString program = qEnvironmentVariable("BIN_glyphforge");
        if (asUserInReadOnlyFolder) {
            if (::chmod(QFile::encodeName(file()).constData(), 0666) != 0 ||
                ::chmod(QFile::encodeName(dir_.path()).constData(), 0555) != 0) {
                error_ = QStringLiteral("the folder cannot be made read-only");
                return;
            }
            // Another user may not reach the build tree; he runs a copy of the editor.
            copy_.emplace(program);
            if (!copy_->error().isEmpty()) {
                error_ = copy_->error();
                return;
            }
            const testsupport::Command asNobody = copy_->asNobody({});
            process = x.launch(asNobody.program, asNobody.args, dir_.path());
        } else if (fileSizeLimit > 0) {
            process =
                x.launch(QStringLiteral("prlimit"),
                         {QStringLiteral("--fsize=%1").arg(fileSizeLimit), program}, dir_.path());
        } else {
            process = x.launch(program, {}, dir_.path());
        }
        id_ = x.waitForWindow(caption, 60000);
        if (id_.isEmpty()) {
            error_ = QStringLiteral("the editor window did not appear");
            return;
        }
        screen = locate(x, id_);
        x.focus(id_);
        if (!waitForCode(65)) {
            error_ = QStringLiteral("the editor does not show code 65 at start");
        }
    }

    // Empty when the editor is running.
    const QString& error() const { return error_; }

    std::optional<glimmra::Glyph> glyph() { return shownGlyph(x.screenshot(), screen); }

    bool waitForGlyph(const glimmra::Glyph& expected) {
        return e2e::waitUntil([&] { return glyph() == expected; }, 20000);
    }
    bool waitForCode(int code) { return waitForGlyph(codeGlyph(code)); }

    void clickLed(int column, int row) {
        x.click(screen.led(column, row).x(), screen.led(column, row).y());
    }
    void clickButton(QPoint p) { x.click(p.x(), p.y()); }

    QString file() const { return QDir(dir_.path()).filePath(QStringLiteral("QXCharSet.txt")); }

    e2e::XSession x;
    EditorScreen screen;
    QProcess* process = nullptr;

private:
    QTemporaryDir dir_;
    std::optional<testsupport::ProgramCopy> copy_;
    QString id_;
    QString error_;
};

// An unstored drawing on the current code: only the top-left LED lit. The press on the
// grid leaves the focus on "Ändern", one of the editor's own controls.
constexpr glimmra::Glyph dotDrawing{1, 0, 0, 0, 0, 0};
// The same after a click on the bottom-right LED, the click that proves every key before
// it was handled: a key that chose a code would have replaced the dot.
constexpr glimmra::Glyph dotDrawingMarked{1, 0, 0, 0, 0, 128};

bool drawDot(Editor& e) {
    e.clickButton(e.screen.clearButton());
    e.clickLed(0, 0);
    return e.waitForGlyph(dotDrawing);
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
    // Keys that open, walk or leave a menu type nothing: the unstored drawing stays.
    void menuKeysChooseNoCode() {
        Editor e;
        QVERIFY2(e.error().isEmpty(), qPrintable(e.error()));
        struct Row {
            const char* name;
            QStringList opening; // the menu "Zeichensatz" shows after these
            bool opens;
            QStringList closing;
            const char* letter; // then typed on the editor; each row a new one
        };
        const Row rows[] = {
            {"Alt+Z, Esc, Esc", {"alt+z"}, true, {"Escape", "Escape"}, "c"},
            {"Alt, Z, Esc, Esc", {"alt", "z"}, true, {"Escape", "Escape"}, "d"},
            {"Alt+Z, X (no such item), Esc, Esc", {"alt+z"}, true, {"x", "Escape", "Escape"}, "e"},
            {"Alt+Z, Right, Down, Esc, Esc",
             {"alt+z"},
             true,
             {"Right", "Down", "Escape", "Escape"},
             "f"},
            {"Alt, Esc", {"alt"}, false, {"Escape"}, "g"},
        };
        const QPoint inMenu = e.screen.client(900, 450);
        for (const Row& row : rows) {
            QVERIFY2(drawDot(e), row.name);
            for (const QString& k : row.opening) {
                e.x.key(k);
            }
            if (row.opens) {
                QVERIFY2(e2e::waitUntil(
                             [&] {
                                 return qBlue(e2e::XSession::rgbAt(e.x.screenshot(), inMenu.x(),
                                                                   inMenu.y())) > 0x90;
                             },
                             20000),
                         row.name);
            }
            for (const QString& k : row.closing) {
                e.x.key(k);
            }
            e.clickLed(5, 7);
            QVERIFY2(
                e.waitForGlyph(dotDrawingMarked),
                qPrintable(
                    QStringLiteral("%1: the grid shows %2").arg(row.name, glyphText(e.glyph()))));
            // The keyboard is back on the editor, where a typed character chooses its code.
            e.x.key(row.letter);
            QVERIFY2(
                e.waitForCode(row.letter[0]),
                qPrintable(
                    QStringLiteral("%1: the grid shows %2").arg(row.name, glyphText(e.glyph()))));
        }
    }

    // "Ändern" leaves the focus on the scroll bar, where the keys step the code.
    void scrollBarKeys() {
        Editor e;
        QVERIFY2(e.error().isEmpty(), qPrintable(e.error()));
        e.clickButton(e.screen.changeButton());
        const struct {
            const char* key;
            int code;
        } steps[] = {{"Right", 66},  {"Right", 67}, {"Left", 66},  {"Down", 67},
                     {"Up", 66},     {"Next", 82},  {"Prior", 66}, {"End", 255},
                     {"Right", 255}, {"Home", 0},   {"Left", 0},   {"Down", 1}};
        for (const auto& step : steps) {
            e.x.key(step.key);
            QVERIFY2(e.waitForCode(step.code),
                     qPrintable(QStringLiteral("%1 should give %2, the grid shows %3")
                                    .arg(step.key)
                                    .arg(step.code)
                                    .arg(glyphText(e.glyph()))));
        }
    }

    // On a German keyboard: dead keys compose, control keys keep their codes, and keys that
    // type no character choose none.
    void typedKeysOnAGermanKeyboard() {
        Editor e(QStringLiteral("de"));
        QVERIFY2(e.error().isEmpty(), qPrintable(e.error()));
        const struct {
            const char* name;
            QStringList keys;
            int code;
        } typed[] = {
            {"´ e", {"dead_acute", "e"}, 233}, {"^ a", {"dead_circumflex", "a"}, 226},
            {"` a", {"dead_grave", "a"}, 224}, {"^ space", {"dead_circumflex", "space"}, 94},
            {"ü", {"udiaeresis"}, 252},        {"AltGr+Q", {"ISO_Level3_Shift+q"}, '@'},
            {"Backspace", {"BackSpace"}, 8},   {"Enter", {"Return"}, 13},
            {"Esc", {"Escape"}, 27},           {"Ctrl+A", {"ctrl+a"}, 1},
        };
        for (const auto& row : typed) {
            for (const QString& k : row.keys) {
                e.x.key(k);
            }
            QVERIFY2(e.waitForCode(row.code),
                     qPrintable(QStringLiteral("%1 should give %2, the grid shows %3")
                                    .arg(row.name)
                                    .arg(row.code)
                                    .arg(glyphText(e.glyph()))));
        }

        QVERIFY(drawDot(e));
        for (const char* k : {"Delete", "KP_Delete", "F5", "Insert", "Up", "Down"}) {
            e.x.key(k);
        }
        e.clickLed(5, 7);
        QVERIFY2(e.waitForGlyph(dotDrawingMarked),
                 qPrintable(QStringLiteral("the grid shows ") + glyphText(e.glyph())));
    }
    // The question on closing answers its buttons' letters without Alt, pressed on the
    // real box: J saves and ends, N ends, A stays.
    void closingQuestionAnswersItsLetters_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saves");
        QTest::newRow("j") << "j" << true << true;
        QTest::newRow("n") << "n" << true << false;
        QTest::newRow("a") << "a" << false << false;
    }
    void closingQuestionAnswersItsLetters() {
        QFETCH(QString, key);
        QFETCH(bool, ends);
        QFETCH(bool, saves);
        Editor e;
        QVERIFY2(e.error().isEmpty(), qPrintable(e.error()));
        const glimmra::Glyph blank{};
        e.clickButton(e.screen.clearButton());
        e.clickButton(e.screen.changeButton());
        QVERIFY(e.waitForGlyph(blank));
        QVERIFY2(openCharsetMenu(e.x, e.screen), "the menu did not open");
        e.x.key("b");
        const QString title = QStringLiteral("glyphforge");
        const QString box = e.x.waitForWindow(title, 30000);
        QVERIFY2(!box.isEmpty(), "no question on closing");
        e.x.focus(box);
        e.x.key(key);
        QVERIFY2(e.x.waitForWindowGone(title), "the key did not answer the question");
        if (ends) {
            QVERIFY2(e.process->state() == QProcess::NotRunning ||
                         e.process->waitForFinished(30000),
                     "the editor did not end");
            QCOMPARE(e.process->exitCode(), 0);
        } else {
            QVERIFY(!e.x.waitForWindow(caption, 5000).isEmpty());
            QCOMPARE(e.process->state(), QProcess::Running);
        }
        glimmra::Charset onDisk;
        QVERIFY(onDisk.load(e.file()));
        QCOMPARE(onDisk.glyph(65), saves ? blank : codeGlyph(65));
    }

    // A user without override rights saves a file he may write in a folder he may not:
    // in place, without a message, and the file stays the owner's.
    void savesAsAUserInAReadOnlyFolder() {
        Editor e(QStringLiteral("us"), true);
        QVERIFY2(e.error().isEmpty(), qPrintable(e.error()));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(e.file()).constData(), &before), 0);
        const glimmra::Glyph blank{};
        e.clickButton(e.screen.clearButton());
        e.clickButton(e.screen.changeButton());
        QVERIFY(e.waitForGlyph(blank));
        QVERIFY2(openCharsetMenu(e.x, e.screen), "the menu did not open");
        e.x.key("s");
        glimmra::Charset onDisk;
        QVERIFY2(e2e::waitUntil([&] { return onDisk.load(e.file()) && onDisk.glyph(65) == blank; },
                                20000),
                 "the glyph was not saved");
        QVERIFY2(e.x.waitForWindow(QStringLiteral("glyphforge"), 2000).isEmpty(),
                 "a message came up");
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(e.file()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode & 07777, mode_t(0666));
    }

    // Under a file-size limit smaller than the set, "&Sichern" reports the failure and the
    // editor runs on with its unsaved glyph; the old file stays as it was.
    void saveUnderAFileSizeLimit() {
        Editor e(QStringLiteral("us"), false, 2048);
        QVERIFY2(e.error().isEmpty(), qPrintable(e.error()));
        QFile file(e.file());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        file.close();
        QVERIFY(old.size() > 2048);
        QVERIFY(drawDot(e));
        e.clickButton(e.screen.changeButton());
        QVERIFY2(openCharsetMenu(e.x, e.screen), "the menu did not open");
        e.x.key("s");
        const QString title = QStringLiteral("glyphforge");
        const QString box = e.x.waitForWindow(title, 30000);
        const QString fate = e.process->exitStatus() == QProcess::CrashExit
                                 ? QStringLiteral("killed by signal %1").arg(e.process->exitCode())
                                 : QStringLiteral("no message on Sichern");
        QVERIFY2(!box.isEmpty(), qPrintable(fate));
        e.x.focus(box);
        e.x.key("Return");
        QVERIFY(e.x.waitForWindowGone(title));
        e.clickLed(5, 7);
        QVERIFY2(e.waitForGlyph(dotDrawingMarked), "the editor does not go on drawing");
        QCOMPARE(e.process->state(), QProcess::Running);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(QFileInfo(e.file()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("QXCharSet.txt")});
    }

    // A FIFO named like the file, with no writer: the start and "&Laden" report it and go
    // on, where opening it would wait for a writer for good.
    void fifoInPlaceOfTheFile() {
        const QString program = qEnvironmentVariable("BIN_glyphforge");
        e2e::XSession x;
        QVERIFY2(x.isRunning(), qPrintable(x.error()));
        QTemporaryDir dir;
        QVERIFY(testsupport::makeFifo(QDir(dir.path()).filePath("QXCharSet.txt")));
        x.launch(program, {}, dir.path());
        const QString title = QStringLiteral("glyphforge");
        QString box = x.waitForWindow(title, 60000);
        QVERIFY2(!box.isEmpty(), "no message at start");
        x.focus(box);
        x.key("Return");
        const QString id = x.waitForWindow(caption, 60000);
        QVERIFY2(!id.isEmpty(), "the editor window did not appear");
        const EditorScreen screen = locate(x, id);
        x.focus(id);
        auto waitForGrid = [&](const glimmra::Glyph& g) {
            return e2e::waitUntil([&] { return shownGlyph(x.screenshot(), screen) == g; }, 20000);
        };
        QVERIFY2(waitForGrid(glimmra::Charset::builtin().glyph(65)), "no built-in A");

        // An unstored drawing, then "&Laden": the message comes and the drawing stays.
        x.click(screen.clearButton().x(), screen.clearButton().y());
        x.click(screen.led(0, 0).x(), screen.led(0, 0).y());
        QVERIFY(waitForGrid(dotDrawing));
        QVERIFY2(openCharsetMenu(x, screen), "the menu did not open");
        x.key("l");
        box = x.waitForWindow(title, 30000);
        QVERIFY2(!box.isEmpty(), "no message on Laden");
        x.focus(box);
        x.key("Return");
        QVERIFY(x.waitForWindowGone(title));
        x.click(screen.led(5, 7).x(), screen.led(5, 7).y());
        QVERIFY2(waitForGrid(dotDrawingMarked),
                 qPrintable("the grid shows " + glyphText(shownGlyph(x.screenshot(), screen))));
        QCOMPARE(testsupport::kindOf(QDir(dir.path()).filePath("QXCharSet.txt")), mode_t(S_IFIFO));
    }
};

QTEST_MAIN(TestGlyphforgeE2E)
#include "test_glyphforge_e2e.moc"
