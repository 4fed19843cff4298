// The character-set file: the built-in set, the round trip, and every kind of bad file.
#include "platform/codepage.h"
#include "unusual_files.h"
#include <Glimmra/charset.h>
#include <Glimmra/file_save.h>
#include <Glimmra/usrGlimmra.h>

#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <optional>

using glimmra::Charset;
using glimmra::CharsetStatus;
using glimmra::Glyph;
using testsupport::kindOf;
using testsupport::SocketFile;

namespace {

QByteArray
block(int code,
      const char* rows = "......\n......\n......\n......\n......\n......\n......\n......\n") {
    return QByteArray::number(code) + "\n" + rows;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A save file whose writes fail, as on a full disk.
class FailingSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
};

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

class TestCharset : public QObject {
    Q_OBJECT

private slots:
    void builtinCoversEveryPrintableCharacter();
    void builtinGermanGlyphsDiffer();
    void roundTripOfAChangedSet();
    void loadFillsLeftOutCodesFromTheBuiltinSet();
    void acceptedForms();
    void malformedFileChangesNothing_data();
    void malformedFileChangesNothing();
    void oversizedFileIsRefused();
    void missingFile();
    void saveThatCannotBeWrittenKeepsTheOldFile();
    void injectedWriteFailureKeepsTheOldFile();
    void widgetLoadAndSave();
    void loadRefusesWhatIsNoRegularFile_data();
    void loadRefusesWhatIsNoRegularFile();
    void saveThroughALinkReplacesItsTarget();
    void saveRefusesWhatIsNoRegularFile_data();
    void saveRefusesWhatIsNoRegularFile();
};

void TestCharset::builtinCoversEveryPrintableCharacter() {
    const Charset& set = Charset::builtin();
    for (int code = 0; code < 256; ++code) {
        const Glyph& g = set.glyph(code);
        // Column 5 and row 7 stay dark: the gap between cells, and seven-row displays cut nothing.
        QVERIFY2(g[5] == 0, qPrintable(QString::number(code)));
        for (int c = 0; c < 6; ++c) {
            QVERIFY2((g[static_cast<std::size_t>(c)] & 0x80) == 0,
                     qPrintable(QString::number(code)));
        }
        const char32_t ch = platform::cp1252ToUnicode(static_cast<unsigned char>(code));
        // The five codes the code page leaves undefined stand for controls.
        const bool blank = code <= 32 || code == 127 || code == 0xA0 || (ch >= 0x80 && ch < 0xA0);
        const bool lit = std::any_of(g.begin(), g.end(), [](std::uint8_t b) { return b != 0; });
        QVERIFY2(lit != blank, qPrintable(QStringLiteral("code %1").arg(code)));
    }
}

void TestCharset::builtinGermanGlyphsDiffer() {
    // Umlauts must not look like their plain letters, nor ß like B.
    const Charset& set = Charset::builtin();
    const QList<QPair<int, int>> pairs = {{0xC4, 'A'}, {0xD6, 'O'}, {0xDC, 'U'}, {0xE4, 'a'},
                                          {0xF6, 'o'}, {0xFC, 'u'}, {0xDF, 'B'}, {0x80, 'C'},
                                          {0x80, 'E'}, {'0', 'O'}};
    for (const auto& [a, b] : pairs) {
        QVERIFY2(set.glyph(a) != set.glyph(b),
                 qPrintable(QStringLiteral("%1 vs %2").arg(a).arg(b)));
    }
}

void TestCharset::roundTripOfAChangedSet() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QXCharSet.txt"));
    Charset set = Charset::builtin();
    set.setGlyph(65, {1, 2, 4, 8, 16, 32});
    set.setGlyph(0, {255, 0, 255, 0, 255, 0});
    set.setGlyph(255, {0x7F, 0x41, 0x41, 0x41, 0x7F, 0x80});
    QVERIFY(set.save(path));
    Charset loaded;
    const auto result = loaded.load(path);
    QVERIFY2(result, qPrintable(result.error));
    QVERIFY(loaded == set);
    // The file names the characters in comments and is what a person can edit.
    const QByteArray text = readFile(path);
    QVERIFY(text.startsWith("QXCharSet 1\n"));
    QVERIFY(text.contains("\n65  # A\n#.....\n.#....\n"));
    QVERIFY(text.contains("\n128  # €\n"));
    QCOMPARE(text.count("\n"), 2 + 256 * 10);
}

void TestCharset::loadFillsLeftOutCodesFromTheBuiltinSet() {
    Charset set = Charset::builtin();
    set.setGlyph(66, {9, 9, 9, 9, 9, 9});
    const auto result = Charset::parse(
        "QXCharSet 1\n" +
            block(65, "######\n......\n......\n......\n......\n......\n......\n......\n"),
        set);
    QVERIFY(result);
    QCOMPARE(set.glyph(65), (Glyph{1, 1, 1, 1, 1, 1}));
    QCOMPARE(set.glyph(66), Charset::builtin().glyph(66));
}

void TestCharset::acceptedForms() {
    // A byte order mark, comments, blank lines, CR LF, trailing blanks and a comment
    // after the code.
    const QByteArray text = "\xEF\xBB\xBF# made by hand\r\n\r\n   \nQXCharSet 1  \r\n# glyphs\r\n"
                            "  7  # bell\r\n#.....  \r\n......\r\n......\r\n......\r\n"
                            "......\r\n......\r\n......\r\n.....#\t\r\n";
    Charset set;
    const auto result = Charset::parse(text, set);
    QVERIFY2(result, qPrintable(result.error));
    QCOMPARE(set.glyph(7), (Glyph{1, 0, 0, 0, 0, 128}));
}

void TestCharset::malformedFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    const QByteArray ok = block(65);
    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("wrong header") << QByteArray("QXCharSet 2\n") + ok << 1;
    QTest::newRow("no header") << ok << 1;
    QTest::newRow("code too large") << "QXCharSet 1\n" + block(256) << 2;
    QTest::newRow("negative code") << "QXCharSet 1\n" + block(-1) << 2;
    QTest::newRow("code not a number") << QByteArray("QXCharSet 1\n\nx41\n") << 3;
    QTest::newRow("code twice") << "QXCharSet 1\n" + ok + block(65) << 11;
    QTest::newRow("short row") << QByteArray("QXCharSet 1\n65\n......\n.....\n") << 4;
    QTest::newRow("long row") << QByteArray("QXCharSet 1\n65\n.......\n") << 3;
    QTest::newRow("other character") << QByteArray("QXCharSet 1\n65\n..o...\n") << 3;
    QTest::newRow("leading blank in row") << QByteArray("QXCharSet 1\n65\n ......\n") << 3;
    // A file that ends inside a glyph is named at its last line.
    QTest::newRow("file ends inside a glyph")
        << QByteArray("QXCharSet 1\n65\n......\n......\n......\n......\n......\n......\n......\n")
        << 9;
    QTest::newRow("file ends inside a glyph, no last line end")
        << QByteArray("QXCharSet 1\n65\n......\n......\n......\n......\n......\n......\n......")
        << 9;
    QTest::newRow("file ends after the code") << QByteArray("QXCharSet 1\n\n65\n") << 3;
    // A file saved in another encoding is refused for its encoding, not for its header.
    const QString utf16 = QStringLiteral("QXCharSet 1\n65\n");
    const auto bytesOf = [](const QString& text, QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text));
    };
    QTest::newRow("UTF-16 LE with byte order mark")
        << bytesOf(utf16, QStringConverter::Utf16LE) << 1;
    QTest::newRow("UTF-16 BE with byte order mark")
        << bytesOf(utf16, QStringConverter::Utf16BE) << 1;
    QTest::newRow("UTF-32 LE with byte order mark")
        << bytesOf(utf16, QStringConverter::Utf32LE) << 1;
    QTest::newRow("UTF-16 without byte order mark")
        << QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(utf16)) << 1;
    QTest::newRow("a zero byte further down") << QByteArray("QXCharSet 1\n\n65\0\n", 17) << 3;
    QTest::newRow("next code where a row belongs")
        << QByteArray(
               "QXCharSet 1\n65\n......\n......\n......\n......\n......\n......\n......\n66\n")
        << 10;
}

void TestCharset::malformedFileChangesNothing() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    Charset set = Charset::builtin();
    set.setGlyph(65, {3, 3, 3, 3, 3, 3});
    const Charset before = set;
    const auto result = Charset::parse(text, set);
    QCOMPARE(result.status, CharsetStatus::Invalid);
    QVERIFY(set == before);
    QVERIFY2(result.error.startsWith(QStringLiteral("Zeile %1:").arg(line)),
             qPrintable(result.error));
    const QByteArray tag = QTest::currentDataTag();
    if (tag.startsWith("UTF-") || tag.contains("zero byte")) {
        QVERIFY2(result.error.contains(QStringLiteral("falsche Zeichenkodierung")),
                 qPrintable(result.error));
        QVERIFY2(!result.error.contains(QStringLiteral("Kopfzeile")), qPrintable(result.error));
    }
    if (tag.startsWith("file ends")) {
        QVERIFY2(result.error.contains(QStringLiteral("die Datei endet")),
                 qPrintable(result.error));
    }
}

void TestCharset::oversizedFileIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QByteArray text = "QXCharSet 1\n";
    text += QByteArray(2 * 1024 * 1024, '#');
    writeFile(path, text);
    usrGlimmra w;
    w.DefineChar(65, 7, 7, 7, 7, 7, 7);
    const auto result = w.LoadCharset(path);
    QCOMPARE(result.status, CharsetStatus::Invalid);
    // The reason goes on after the comma in lower case.
    QCOMPARE(result.error, QStringLiteral("„%1“, die Datei ist größer als 1 MiB.").arg(path));
    QCOMPARE(w.GetChar(65), (Glyph{7, 7, 7, 7, 7, 7}));
}

void TestCharset::missingFile() {
    QTemporaryDir dir;
    Charset set = Charset::builtin();
    const auto result = set.load(dir.filePath(QStringLiteral("QXCharSet.txt")));
    QCOMPARE(result.status, CharsetStatus::NotFound);
    QVERIFY(set == Charset::builtin());
}

void TestCharset::saveThatCannotBeWrittenKeepsTheOldFile() {
    // Root may write into read-only folders, so the failure is one root meets too:
    // a folder stands where the file should go.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QXCharSet.txt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("QXCharSet.txt")));
    writeFile(path + QStringLiteral("/keep"), "old");
    const auto result = Charset::builtin().save(path);
    QCOMPARE(result.status, CharsetStatus::IoError);
    QVERIFY(result.error.contains(path));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(readFile(path + QStringLiteral("/keep")), QByteArray("old"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

void TestCharset::injectedWriteFailureKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QXCharSet.txt"));
    QVERIFY(Charset::builtin().save(path));
    const QByteArray old = readFile(path);
    Charset changed = Charset::builtin();
    changed.setGlyph(65, {0, 0, 0, 0, 0, 0});
    // The one way the set is saved, made to fail at its write.
    FailingSaveFile file(path);
    QVERIFY(!glimmra::saveFile(file, changed.serialize()).isEmpty());
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("QXCharSet.txt")});
}

void TestCharset::widgetLoadAndSave() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QXCharSet.txt"));
    usrGlimmra a;
    a.DefineChar(97, 1, 2, 3, 4, 5, 6);
    QVERIFY(a.SaveCharset(path));
    usrGlimmra b;
    QVERIFY(b.LoadCharset(path));
    QCOMPARE(b.GetChar(97), (Glyph{1, 2, 3, 4, 5, 6}));
    b.PrintChar(0, 0, 97);
    QVERIFY(b.GetLed(0, 0));
    QVERIFY(b.GetLed(1, 1));
    QVERIFY(!b.GetLed(1, 0));
}

void TestCharset::loadRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo without writer") << "fifo"
                                         << "Das ist eine benannte Pipe (FIFO)";
    QTest::newRow("socket") << "socket"
                            << "Das ist ein Socket";
    QTest::newRow("link to /dev/zero") << "device link"
                                       << "Das ist ein Gerät";
    QTest::newRow("folder") << "folder"
                            << "Das ist ein Ordner";
    QTest::newRow("link to itself") << "loop"
                                    << "Zu viele symbolische Verknüpfungen.";
    // A regular file whose read fails: this process's memory read at address 0.
    QTest::newRow("read error") << "read error"
                                << "Ein-/Ausgabefehler";
}

void TestCharset::loadRefusesWhatIsNoRegularFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QXCharSet.txt"));
    std::optional<SocketFile> socket;
    if (kind == "fifo") {
        QVERIFY(testsupport::makeFifo(path));
    } else if (kind == "socket") {
        socket.emplace(path);
        QVERIFY(socket->bound());
    } else if (kind == "device link") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "loop") {
        QVERIFY(QFile::link(path, path));
    } else {
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    }
    Charset set = Charset::builtin();
    set.setGlyph(65, {5, 5, 5, 5, 5, 5});
    const Charset before = set;
    // Opened the ordinary way, the FIFO would block here for good.
    const auto result = set.load(path);
    QCOMPARE(result.status, CharsetStatus::IoError);
    QVERIFY2(result.error.startsWith(
                 QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: ").arg(path)),
             qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY(set == before);
}

void TestCharset::saveThroughALinkReplacesItsTarget() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("QXCharSet.txt"));
    writeFile(target, "old");
    QVERIFY(::chmod(nativePath(target).constData(), 0640) == 0);
    QVERIFY(QFile::link(target, link));
    Charset set = Charset::builtin();
    set.setGlyph(65, {1, 2, 3, 4, 5, 6});
    const auto result = set.save(link);
    QVERIFY2(result, qPrintable(result.error));
    // The link stays a link; its target has the new text and keeps its mode.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readFile(target), set.serialize());
    struct stat st {};
    QCOMPARE(::stat(nativePath(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

void TestCharset::saveRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");
    for (const bool throughLink : {false, true}) {
        const char* how = throughLink ? "link to a " : "";
        QTest::addRow("%sfifo", how) << "fifo" << throughLink << "Das ist eine benannte Pipe";
        QTest::addRow("%sdevice node", how) << "device" << throughLink << "Das ist ein Gerät";
        QTest::addRow("%ssocket", how) << "socket" << throughLink << "Das ist ein Socket";
    }
}

void TestCharset::saveRefusesWhatIsNoRegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("node"));
    std::optional<SocketFile> socket;
    mode_t expectedKind = 0;
    if (kind == "fifo") {
        QVERIFY(testsupport::makeFifo(node));
        expectedKind = S_IFIFO;
    } else if (kind == "device") {
        if (!testsupport::makeDeviceNode(node)) {
            QSKIP(qPrintable(QStringLiteral("no device node can be made here: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        }
        expectedKind = S_IFCHR;
    } else {
        socket.emplace(node);
        QVERIFY(socket->bound());
        expectedKind = S_IFSOCK;
    }
    QString path = node;
    if (throughLink) {
        path = dir.filePath(QStringLiteral("QXCharSet.txt"));
        QVERIFY(QFile::link(node, path));
    }
    const auto result = Charset::builtin().save(path);
    QCOMPARE(result.status, CharsetStatus::IoError);
    QVERIFY2(result.error.startsWith(
                 QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: ").arg(path)),
             qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    // Nothing was replaced: the node is what it was, the link still points at it, and no
    // temporary file is left.
    QCOMPARE(kindOf(node), expectedKind);
    if (kind == "device") {
        QVERIFY(testsupport::isNullDeviceNode(node));
    }
    if (throughLink) {
        QCOMPARE(kindOf(path), mode_t(S_IFLNK));
        QCOMPARE(QFileInfo(path).symLinkTarget(), node);
    }
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
             throughLink ? 2 : 1);
}

QTEST_MAIN(TestCharset)
#include "test_charset.moc"
