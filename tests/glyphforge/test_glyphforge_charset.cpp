// Choosing the code, the character-set file, the unsaved-changes flag and closing.
#include "glyphforge/glyph_logic.h"
#include "glyphforge_fixture.h"
#include "unusual_files.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace fixture;
using glyphforge::encodeGrid;
using platform::MessageResult;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

constexpr glimmra::Glyph dotForA{1, 0, 0, 0, 0, 0};
constexpr glimmra::Glyph drawn{0x81, 0, 0x18, 0x18, 0, 0x81};

void storeDrawing(glyphforge::frmMain& w) {
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 8; ++y) {
            w.usrGlimmra1->SetLed(x, y, (drawn[static_cast<std::size_t>(x)] >> y) & 1);
        }
    }
    QTest::mouseClick(w.cmdChange, Qt::LeftButton);
}

// Makes every write of more than a few hundred bytes fail, as a full disk does; it
// holds for root too, which a read-only folder does not stop.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The immutable attribute stops root too, unlike the permission bits.
class Immutable {
public:
    explicit Immutable(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &old_) != 0) {
            error_ = lastError();
            return;
        }
        int flags = old_ | FS_IMMUTABLE_FL;
        if (ioctl(fd_, FS_IOC_SETFLAGS, &flags) != 0) {
            error_ = lastError();
            return;
        }
        set_ = true;
    }
    ~Immutable() {
        if (set_) {
            ioctl(fd_, FS_IOC_SETFLAGS, &old_);
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    // Empty once the attribute is set.
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    int old_ = 0;
    bool set_ = false;
    QString error_;
};

// A tiny tmpfs of its own, so that the file system really runs full; detached in the
// destructor even while the current directory is inside it.
class TinyTmpfs {
public:
    explicit TinyTmpfs(const QString& folder) : path_(QFile::encodeName(folder)) {
        if (!QDir().mkpath(folder) ||
            mount("tmpfs", path_.constData(), "tmpfs", flags, "size=64k") != 0) {
            error_ = lastError();
            return;
        }
        mounted_ = true;
    }
    ~TinyTmpfs() {
        if (mounted_) {
            umount2(path_.constData(), MNT_DETACH);
        }
    }
    TinyTmpfs(const TinyTmpfs&) = delete;
    TinyTmpfs& operator=(const TinyTmpfs&) = delete;
    const QString& error() const { return error_; }

    bool setReadOnly(bool readOnly) {
        const unsigned long mode = readOnly ? MS_RDONLY : 0;
        return mount("tmpfs", path_.constData(), "tmpfs", MS_REMOUNT | flags | mode, "size=64k") ==
               0;
    }

    static constexpr unsigned long flags = MS_NOSUID | MS_NODEV | MS_NOEXEC;

private:
    QByteArray path_;
    bool mounted_ = false;
    QString error_;
};

// Mounted read-only while it lives.
class ReadOnlyRemount {
public:
    explicit ReadOnlyRemount(TinyTmpfs& fs) : fs_(fs), done_(fs.setReadOnly(true)) {}
    ~ReadOnlyRemount() {
        if (done_) {
            fs_.setReadOnly(false);
        }
    }
    ReadOnlyRemount(const ReadOnlyRemount&) = delete;
    ReadOnlyRemount& operator=(const ReadOnlyRemount&) = delete;
    bool done() const { return done_; }

private:
    TinyTmpfs& fs_;
    bool done_;
};

// Fills the file system of the current folder to the last block, from a file in a
// subfolder so that it is not beside the character-set file; removed again at the end.
class Ballast {
public:
    Ballast() {
        QDir().mkdir("Ballast");
        file_.setFileName("Ballast/fill");
        if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QByteArray block(4096, 'b');
            while (file_.write(block) == block.size()) {
            }
            for (char c = 'b'; file_.write(&c, 1) == 1;) {
            }
        }
    }
    ~Ballast() {
        file_.close();
        file_.remove();
    }
    Ballast(const Ballast&) = delete;
    Ballast& operator=(const Ballast&) = delete;

    static qulonglong freeBytes() {
        struct statvfs fs {};
        return statvfs(".", &fs) == 0 ? qulonglong(fs.f_bavail) * fs.f_frsize : ~0ull;
    }

private:
    QFile file_;
};

// Files that are there but cannot be used: a file with the content given, or something
// that is no regular file in its place.
void unusableFileRows() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fault");
    QTest::newRow("wrong header") << "file" << QByteArray("QXCharSet 2\n65\n") << "Zeile 1";
    QTest::newRow("short row") << "file" << QByteArray("QXCharSet 1\n65\n#....\n") << "Zeile 3";
    QTest::newRow("bad code") << "file" << QByteArray("QXCharSet 1\n\n# x\n300\n") << "Zeile 4";
    QTest::newRow("ends inside a glyph")
        << "file" << QByteArray("QXCharSet 1\n65\n#.....\n......\n")
        << "„QXCharSet.txt“, Zeile 4: die Datei endet, Reihe 3 von Zeichen 65 fehlt.";
    // Valid in its first MiB, so only the size is wrong with it.
    QByteArray huge = fileWithDotForA();
    while (huge.size() < 2 * 1024 * 1024) {
        huge += "# " + QByteArray(60, '-') + "\n";
    }
    QTest::newRow("2 MiB") << "file" << huge << "„QXCharSet.txt“, die Datei ist größer als 1 MiB.";
    const QString unreadable = QStringLiteral("„QXCharSet.txt“ kann nicht gelesen werden: ");
    QTest::newRow("folder in place")
        << "folder" << QByteArray() << unreadable + "Das ist ein Ordner";
    QTest::newRow("fifo without writer")
        << "fifo" << QByteArray() << unreadable + "Das ist eine benannte Pipe (FIFO)";
    QTest::newRow("socket") << "socket" << QByteArray() << unreadable + "Das ist ein Socket";
    QTest::newRow("link to /dev/zero")
        << "device link" << QByteArray() << unreadable + "Das ist ein Gerät";
    QTest::newRow("link to itself")
        << "loop" << QByteArray() << unreadable + "Zu viele symbolische Verknüpfungen.";
    QTest::newRow("read error") << "read error" << QByteArray()
                                << unreadable + "Beim Lesen oder Schreiben ist ein "
                                                "Ein-/Ausgabefehler aufgetreten.";
}

// Puts the row's kind of file in place as "QXCharSet.txt" in the current folder; a socket
// lives as long as `socket`.
void makeUnusable(const QString& kind, const QByteArray& content,
                  std::optional<testsupport::SocketFile>& socket) {
    const QString name = QStringLiteral("QXCharSet.txt");
    if (kind == "file") {
        writeFile(name, content);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(name));
    } else if (kind == "fifo") {
        QVERIFY(testsupport::makeFifo(name));
    } else if (kind == "socket") {
        socket.emplace(name);
        QVERIFY(socket->bound());
    } else if (kind == "device link") {
        QVERIFY(QFile::link("/dev/zero", name));
    } else if (kind == "loop") {
        QVERIFY(QFile::link(name, name));
    } else if (kind == "read error") {
        // A regular file whose read fails: this process's memory at address 0.
        QVERIFY(QFile::link("/proc/self/mem", name));
    } else if (kind != "missing") {
        QFAIL(qPrintable("no such kind: " + kind));
    }
}

} // namespace

class TestGlyphforgeCharset : public QObject {
    Q_OBJECT

private slots:
    void windowDesign() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("QX-Glimmra-ZeichenEditor"));
        // 4125 x 3960 twips below the menu bar.
        QCOMPARE(w.centralWidget()->size(), QSize(275, 264));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w.usrGlimmra1->Columns(), 6);
        QCOMPARE(w.usrGlimmra1->Rows(), 8);
        QCOMPARE(w.usrGlimmra1->MousePointer(), 2);
        QCOMPARE(w.usrGlimmra1->BackColor(), 0x404040u);

        QStringList menus;
        for (QAction* top : w.menuBar()->actions()) {
            QStringList items;
            for (QAction* item : top->menu()->actions()) {
                QStringList sub;
                if (item->menu()) {
                    for (QAction* s : item->menu()->actions()) {
                        sub << s->text();
                    }
                }
                items << (item->isSeparator()
                              ? QStringLiteral("-")
                              : item->text() +
                                    (sub.isEmpty() ? QString() : "(" + sub.join('|') + ")"));
            }
            menus << top->text() + ": " + items.join(", ");
        }
        QCOMPARE(menus, (QStringList{
                            "&Zeichensatz: &Test, &Laden, &Sichern, -, &Beenden",
                            "&Glimmra: &Farbe(Rot|Grün|Gelb|Blau), &Shape(Rechteck|Oval)",
                            "&?: &Über",
                        }));
    }

    void startShowsCodeA() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        QCOMPARE(w.HScroll1->value(), 65);
        QCOMPARE(w.lblChar->text(), QStringLiteral("A"));
        QCOMPARE(w.lblCharInfo->text(), QStringLiteral("65 (h41)"));
        QCOMPARE(encodeGrid(*w.usrGlimmra1), glimmra::Charset::builtin().glyph(65));
        QVERIFY(!w.CharsetChanged());
        QCOMPARE(w.CheckedColorMenu(), w.mColorRed);
        // The test window is loaded, hidden.
        QVERIFY(w.loadedTest());
        QVERIFY(!w.loadedTest()->isVisible());
        // A missing file is the first run: nothing to say.
        QCOMPARE(f.dialogs.calls.size(), 0);
    }

    void startLoadsTheFileIntoBothWidgets() {
        EditorFixture f;
        writeFile("QXCharSet.txt", fileWithDotForA());
        glyphforge::frmMain& w = f.open();
        QCOMPARE(w.usrGlimmra1->GetChar(65), dotForA);
        QCOMPARE(w.loadedTest()->usrGlimmra1->GetChar(65), dotForA);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), dotForA);
        QCOMPARE(f.dialogs.calls.size(), 0);
    }

    void scrollShowsTheCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("character");
        QTest::newRow("0") << 0 << "0 (h00)" << QString(QChar(0));
        QTest::newRow("10") << 10 << "10 (h0A)"
                            << "\n";
        QTest::newRow("97") << 97 << "97 (h61)"
                            << "a";
        QTest::newRow("128") << 128 << "128 (h80)"
                             << "€";
        QTest::newRow("255") << 255 << "255 (hFF)"
                             << "ÿ";
    }

    void scrollShowsTheCode() {
        QFETCH(int, code);
        QFETCH(QString, info);
        QFETCH(QString, character);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.usrGlimmra1->SetAllLeds(true); // an unstored drawing, replaced by the glyph
        w.HScroll1->setValue(code);
        QCOMPARE(w.lblCharInfo->text(), info);
        QCOMPARE(w.lblChar->text(), character);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), glimmra::Charset::builtin().glyph(code));
        QVERIFY(!w.CharsetChanged());
    }

    void scrollBarSteps() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(w.HScroll1->value(), 81);
        QCOMPARE(w.lblCharInfo->text(), QStringLiteral("81 (h51)"));
        w.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(w.HScroll1->value(), 80);
        w.HScroll1->setValue(250);
        w.HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(w.HScroll1->value(), 255);
        w.HScroll1->setValue(-5);
        QCOMPARE(w.HScroll1->value(), 0);
        QCOMPARE(w.lblCharInfo->text(), QStringLiteral("0 (h00)"));
        // The keys on the focused scroll bar end in the same place.
        w.HScroll1->setFocus();
        QTest::keyClick(w.HScroll1, Qt::Key_PageDown);
        QCOMPARE(w.lblCharInfo->text(), QStringLiteral("16 (h10)"));
    }

    void typingSelectsTheCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("info");
        QTest::newRow("a") << "a" << 97 << "97 (h61)";
        QTest::newRow("A") << "A" << 65 << "65 (h41)";
        QTest::newRow("space") << " " << 32 << "32 (h20)";
        QTest::newRow("ä") << "ä" << 228 << "228 (hE4)";
        QTest::newRow("€") << "€" << 128 << "128 (h80)";
    }

    void typingSelectsTheCode() {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QString, info);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        // Wherever the focus is, the form sees the key first.
        for (QWidget* focus :
             {static_cast<QWidget*>(w.HScroll1), static_cast<QWidget*>(w.cmdReset)}) {
            w.HScroll1->setValue(1);
            focus->setFocus();
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, typed, Qt::NoModifier);
            QCOMPARE(w.HScroll1->value(), code);
            QCOMPARE(w.lblCharInfo->text(), info);
        }
    }

    void typingTheCurrentCharacterChangesNothing() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.usrGlimmra1->SetAllLeds(true);
        QTest::sendKeyEvent(QTest::Click, w.cmdReset, Qt::Key_A, QStringLiteral("A"),
                            Qt::NoModifier);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), (glimmra::Glyph{255, 255, 255, 255, 255, 255}));
    }

    void theKeyStillReachesTheFocusedControl() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmdClear->setFocus();
        QTest::keyClick(w.cmdClear, Qt::Key_Space);
        QCOMPARE(w.HScroll1->value(), 32);
        // The space also pressed "CLS".
        QVERIFY(w.CharsetChanged());
    }

    void keysWithoutACodeAreIgnored() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        QTest::sendKeyEvent(QTest::Click, w.cmdReset, Qt::Key_Shift, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, w.cmdReset, Qt::Key_unknown, QStringLiteral("Ω"),
                            Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, w.cmdReset, Qt::Key_X, QStringLiteral("x"),
                            Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, w.cmdReset, Qt::Key_Tab, QStringLiteral("\t"),
                            Qt::NoModifier);
        QCOMPARE(w.HScroll1->value(), 65);
    }

    void charsetChangedFlag_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("expected");
        QTest::newRow("loaded") << QStringList{} << false;
        QTest::newRow("Ändern") << QStringList{"change"} << true;
        QTest::newRow("CLS") << QStringList{"cls"} << true;
        QTest::newRow("Ändern, Sichern") << QStringList{"change", "save"} << false;
        QTest::newRow("CLS, Laden") << QStringList{"cls", "load"} << false;
        QTest::newRow("Sichern, CLS") << QStringList{"save", "cls"} << true;
        QTest::newRow("Reset, rotate, copy, paste, code")
            << QStringList{"reset", "rotate", "copy", "paste", "code"} << false;
        QTest::newRow("Ändern, closing cancelled") << QStringList{"change", "cancel"} << true;
    }

    void charsetChangedFlag() {
        QFETCH(QStringList, steps);
        QFETCH(bool, expected);
        EditorFixture f;
        writeFile("QXCharSet.txt", fileWithDotForA());
        glyphforge::frmMain& w = f.open();
        for (const QString& step : steps) {
            if (step == "change") {
                QTest::mouseClick(w.cmdChange, Qt::LeftButton);
            } else if (step == "cls") {
                QTest::mouseClick(w.cmdClear, Qt::LeftButton);
            } else if (step == "save") {
                w.mCharsetSave->trigger();
            } else if (step == "load") {
                w.mCharsetLoad->trigger();
            } else if (step == "reset") {
                QTest::mouseClick(w.cmdReset, Qt::LeftButton);
            } else if (step == "rotate") {
                QTest::mouseClick(w.cmdRotate[1], Qt::LeftButton);
            } else if (step == "copy") {
                QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
            } else if (step == "paste") {
                QTest::mouseClick(w.cmdPaste, Qt::LeftButton);
            } else if (step == "code") {
                w.HScroll1->setValue(70);
            } else if (step == "cancel") {
                f.dialogs.messageAnswers.push_back(MessageResult::Cancel);
                QVERIFY(!w.close());
            }
        }
        QCOMPARE(w.CharsetChanged(), expected);
    }

    void closing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(MessageResult::Yes) << true << true;
        QTest::newRow("No") << int(MessageResult::No) << true << false;
        QTest::newRow("Cancel") << int(MessageResult::Cancel) << false << false;
    }

    void closing() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        w.show();
        w.mCharsetTest->trigger();
        QVERIFY(w.loadedTest()->isVisible());
        storeDrawing(w);
        f.dialogs.messageAnswers.push_back(MessageResult(answer));

        QCOMPARE(w.close(), closes);
        QCOMPARE(f.dialogs.calls.size(), 1);
        const auto& ask = f.dialogs.calls.front();
        QCOMPARE(ask.caption, QStringLiteral("glyphforge"));
        QCOMPARE(ask.text, QStringLiteral("Änderungen sichern?"));
        QCOMPARE(ask.buttons, platform::MessageButtons::YesNoCancel);
        QCOMPARE(w.isVisible(), !closes);
        // The test window goes in every case.
        QVERIFY(!w.loadedTest());
        QCOMPARE(QFile::exists("QXCharSet.txt"), saved);
        if (saved) {
            glimmra::Charset onDisk;
            QVERIFY(onDisk.load("QXCharSet.txt"));
            QCOMPARE(onDisk.glyph(65), drawn);
        }
        if (!closes) {
            QVERIFY(w.CharsetChanged());
            QCOMPARE(w.usrGlimmra1->GetChar(65), drawn);
        }
    }

    void closingWithoutChangesAsksNothing_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("Ändern, Sichern") << QStringList{"change", "save"};
        QTest::newRow("CLS, Laden") << QStringList{"cls", "load"};
    }

    void closingWithoutChangesAsksNothing() {
        QFETCH(QStringList, steps);
        EditorFixture f;
        writeFile("QXCharSet.txt", fileWithDotForA());
        glyphforge::frmMain& w = f.open();
        w.show();
        for (const QString& step : steps) {
            if (step == "change") {
                storeDrawing(w);
            } else if (step == "cls") {
                QTest::mouseClick(w.cmdClear, Qt::LeftButton);
            } else if (step == "save") {
                w.mCharsetSave->trigger();
            } else if (step == "load") {
                w.mCharsetLoad->trigger();
            }
        }
        w.mCharsetExit->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.dialogs.calls.size(), 0);
        QVERIFY(!w.loadedTest());
    }

    void saveWritesTheWholeSet() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        storeDrawing(w);
        w.mCharsetSave->trigger();
        glimmra::Charset expected = glimmra::Charset::builtin();
        expected.setGlyph(65, drawn);
        QCOMPARE(readFile("QXCharSet.txt"), expected.serialize());
        // A second save writes the file again.
        w.HScroll1->setValue(66);
        storeDrawing(w);
        w.mCharsetSave->trigger();
        expected.setGlyph(66, drawn);
        QCOMPARE(readFile("QXCharSet.txt"), expected.serialize());
        QCOMPARE(f.dialogs.calls.size(), 0);
    }

    void loadReplacesTheEditorsGlyphsOnly() {
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        storeDrawing(w);
        writeFile("QXCharSet.txt", fileWithDotForA());
        w.usrGlimmra1->SetAllLeds(true);
        w.mCharsetLoad->trigger();
        QCOMPARE(w.usrGlimmra1->GetChar(65), dotForA);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), dotForA);
        QCOMPARE(w.HScroll1->value(), 65);
        QVERIFY(!w.CharsetChanged());
        // No question, and the test window keeps the glyph it was given.
        QCOMPARE(f.dialogs.calls.size(), 0);
        QCOMPARE(w.loadedTest()->usrGlimmra1->GetChar(65), drawn);
    }

    // A save that cannot write is reported, keeps the flag and leaves the old file.
    void failedSave_data() {
        QTest::addColumn<bool>("viaClosing");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        const std::pair<const char*, const char*> faults[] = {
            {"disk full", "Die Datei wird zu groß."},
            {"folder in place", "Das ist ein Ordner, keine gewöhnliche Datei."},
            {"read-only file", "Der Zugriff wurde verweigert."},
            {"full file system", "Auf dem Datenträger ist kein Platz mehr frei."},
            {"read-only mount", "Das Dateisystem ist schreibgeschützt."}};
        for (const bool viaClosing : {false, true}) {
            for (const auto& [fault, reason] : faults) {
                QTest::addRow("%s, %s", viaClosing ? "closing with Yes" : "Sichern", fault)
                    << viaClosing << QString::fromLatin1(fault) << QString::fromUtf8(reason);
            }
        }
    }

    void failedSave() {
        QFETCH(bool, viaClosing);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const bool folderInPlace = fault == "folder in place";
        EditorFixture f;
        // Declared after the fixture, so it is gone before the fixture's folder.
        std::optional<TinyTmpfs> tmpfs;
        if (fault == "full file system" || fault == "read-only mount") {
            tmpfs.emplace(f.path() + "/tiny");
            if (!tmpfs->error().isEmpty()) {
                QSKIP(qPrintable("cannot mount a tmpfs here: " + tmpfs->error()));
            }
            QVERIFY(QDir::setCurrent(f.path() + "/tiny"));
        }
        if (folderInPlace) {
            QVERIFY(QDir().mkdir("QXCharSet.txt"));
            writeFile("QXCharSet.txt/inside", "kept");
        } else {
            writeFile("QXCharSet.txt", fileWithDotForA());
        }
        const QByteArray old = folderInPlace ? QByteArray() : readFile("QXCharSet.txt");
        glyphforge::frmMain& w = f.open();
        w.show();
        f.dialogs.calls.clear(); // the folder in place is reported at start, tested below
        storeDrawing(w);
        {
            std::optional<FileSizeLimit> limit;
            std::optional<Immutable> frozen;
            std::optional<Ballast> ballast;
            std::optional<ReadOnlyRemount> readOnly;
            if (fault == "disk full") {
                limit.emplace();
            } else if (fault == "read-only file") {
                frozen.emplace("QXCharSet.txt");
                if (!frozen->error().isEmpty()) {
                    QSKIP(
                        qPrintable("cannot set the immutable attribute here: " + frozen->error()));
                }
            } else if (fault == "full file system") {
                ballast.emplace();
                QCOMPARE(Ballast::freeBytes(), 0ull);
            } else if (fault == "read-only mount") {
                readOnly.emplace(*tmpfs);
                QVERIFY2(readOnly->done(), qPrintable(lastError()));
            }
            if (viaClosing) {
                f.dialogs.messageAnswers.push_back(MessageResult::Yes);
                QVERIFY(!w.close());
            } else {
                w.mCharsetSave->trigger();
            }
        }
        const QStringList messages = f.dialogs.messages();
        QCOMPARE(messages.size(), viaClosing ? 2 : 1);
        const auto& report = f.dialogs.calls.back();
        QCOMPARE(report.caption, QStringLiteral("glyphforge"));
        QCOMPARE(report.buttons, platform::MessageButtons::Ok);
        QVERIFY2(report.text.contains("nicht gesichert"), qPrintable(report.text));
        QVERIFY2(report.text.contains("QXCharSet.txt"), qPrintable(report.text));
        // It says why, in German.
        QVERIFY2(report.text.endsWith(reason), qPrintable(report.text));
        QVERIFY(w.CharsetChanged());
        QVERIFY(w.isVisible());
        if (viaClosing) {
            QVERIFY(!w.loadedTest());
        }
        if (folderInPlace) {
            QVERIFY(QFileInfo("QXCharSet.txt").isDir());
            QCOMPARE(readFile("QXCharSet.txt/inside"), QByteArray("kept"));
        } else {
            QCOMPARE(readFile("QXCharSet.txt"), old);
        }
        // Nothing half-written is left beside it.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
                 folderInPlace ? QStringList{} : QStringList{"QXCharSet.txt"});

        // Once the fault is gone, the same command saves.
        if (!folderInPlace) {
            w.mCharsetSave->trigger();
            QCOMPARE(f.dialogs.messages().size(), messages.size());
            QVERIFY(!w.CharsetChanged());
            glimmra::Charset onDisk;
            QVERIFY(onDisk.load("QXCharSet.txt"));
            QCOMPARE(onDisk.glyph(65), drawn);
        }
    }

    // A folder that forbids new files (immutable, so that root meets it too) leaves no room
    // for the temporary file; the file itself may be written, so it is written in place.
    void saveInAFolderThatForbidsNewFiles() {
        EditorFixture f;
        writeFile("QXCharSet.txt", fileWithDotForA() + QByteArray(50000, '#'));
        glyphforge::frmMain& w = f.open();
        storeDrawing(w);
        struct stat before {};
        QCOMPARE(::stat("QXCharSet.txt", &before), 0);
        {
            Immutable frozen(".");
            if (!frozen.error().isEmpty()) {
                QSKIP(qPrintable("cannot set the immutable attribute here: " + frozen.error()));
            }
            w.mCharsetSave->trigger();
        }
        QCOMPARE(f.dialogs.messages(), QStringList{});
        QVERIFY(!w.CharsetChanged());
        struct stat after {};
        QCOMPARE(::stat("QXCharSet.txt", &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        // The longer old text is cut where the new one ends.
        QCOMPARE(readFile("QXCharSet.txt"), w.usrGlimmra1->GetCharset().serialize());
    }

    // A save through a link to something that is no regular file is refused and leaves it
    // as it was; the window stays with its changes.
    void saveThroughALinkToANode_data() {
        QTest::addColumn<bool>("viaClosing");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        for (const bool viaClosing : {false, true}) {
            const char* how = viaClosing ? "closing with Yes" : "Sichern";
            QTest::addRow("%s, link to a fifo", how) << viaClosing << "fifo"
                                                     << "Das ist eine benannte Pipe (FIFO)";
            QTest::addRow("%s, link to a device node", how) << viaClosing << "device"
                                                            << "Das ist ein Gerät";
        }
    }

    void saveThroughALinkToANode() {
        QFETCH(bool, viaClosing);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        EditorFixture f;
        const QString node = f.path() + "/node";
        if (kind == "fifo") {
            QVERIFY(testsupport::makeFifo(node));
        } else if (!testsupport::makeDeviceNode(node)) {
            QSKIP(qPrintable("no device node can be made here: " + lastError()));
        }
        QVERIFY(QFile::link(node, "QXCharSet.txt"));
        glyphforge::frmMain& w = f.open();
        w.show();
        f.dialogs.calls.clear(); // the start reports the link it cannot read
        storeDrawing(w);
        if (viaClosing) {
            f.dialogs.messageAnswers.push_back(MessageResult::Yes);
            QVERIFY(!w.close());
        } else {
            w.mCharsetSave->trigger();
        }
        const QString text = f.dialogs.messages().back();
        QVERIFY2(text.contains("„QXCharSet.txt“ kann nicht geschrieben werden: " + reason),
                 qPrintable(text));
        QVERIFY(w.CharsetChanged());
        QVERIFY(w.isVisible());
        QCOMPARE(testsupport::kindOf("QXCharSet.txt"), mode_t(S_IFLNK));
        if (kind == "fifo") {
            QCOMPARE(testsupport::kindOf(node), mode_t(S_IFIFO));
        } else {
            QVERIFY(testsupport::isNullDeviceNode(node));
        }
    }

    void unusableFileAtStart_data() { unusableFileRows(); }

    void unusableFileAtStart() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, fault);
        EditorFixture f;
        std::optional<testsupport::SocketFile> socket;
        makeUnusable(kind, content, socket);
        // A FIFO opened the ordinary way would hold the start here for good.
        glyphforge::frmMain& w = f.open();
        QCOMPARE(f.dialogs.messages().size(), 1);
        const QString text = f.dialogs.messages().front();
        QCOMPARE(f.dialogs.calls.front().caption, QStringLiteral("glyphforge"));
        QVERIFY2(text.contains("QXCharSet.txt") && text.contains(fault), qPrintable(text));
        // The built-in set stays, in both widgets, and the editor starts as usual.
        QCOMPARE(w.usrGlimmra1->GetCharset(), glimmra::Charset::builtin());
        QCOMPARE(w.loadedTest()->usrGlimmra1->GetCharset(), glimmra::Charset::builtin());
        QCOMPARE(w.HScroll1->value(), 65);
        QVERIFY(!w.CharsetChanged());
    }

    void unusableFileOnLoad_data() {
        unusableFileRows();
        QTest::newRow("missing") << "missing" << QByteArray()
                                 << "Die Datei „QXCharSet.txt“ wurde nicht gefunden.";
    }

    void unusableFileOnLoad() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, fault);
        EditorFixture f;
        glyphforge::frmMain& w = f.open();
        storeDrawing(w);
        w.usrGlimmra1->SetLed(3, 3, true); // an unstored touch on the stored drawing
        const glimmra::Glyph onGrid = encodeGrid(*w.usrGlimmra1);
        std::optional<testsupport::SocketFile> socket;
        makeUnusable(kind, content, socket);
        w.mCharsetLoad->trigger();
        QCOMPARE(f.dialogs.messages().size(), 1);
        const QString text = f.dialogs.messages().front();
        QVERIFY2(text.contains("QXCharSet.txt") && text.contains(fault), qPrintable(text));
        // Nothing changed: the glyphs, the grid and the flag are as they were.
        QCOMPARE(w.usrGlimmra1->GetChar(65), drawn);
        QCOMPARE(w.usrGlimmra1->GetChar(66), glimmra::Charset::builtin().glyph(66));
        QCOMPARE(encodeGrid(*w.usrGlimmra1), onGrid);
        QVERIFY(w.CharsetChanged());
    }
};

QTEST_MAIN(TestGlyphforgeCharset)
#include "test_glyphforge_charset.moc"
