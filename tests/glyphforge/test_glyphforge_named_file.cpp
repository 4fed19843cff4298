// The editor started on a file of the user's choice: that file, and no other, is read
// at the start and by "Laden" and written by "Sichern" and the closing question; a
// "QXCharSet.txt" in the current folder stays untouched.
#include "glyphforge/glyph_logic.h"
#include "glyphforge_fixture.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

using namespace fixture;
using glyphforge::encodeGrid;
using platform::MessageResult;

namespace {

constexpr glimmra::Glyph dotForA{1, 0, 0, 0, 0, 0};
constexpr glimmra::Glyph drawn{0x81, 0, 0x18, 0x18, 0, 0x81};

// A set in which code 65 is a bar at the left, so it cannot be taken for the named file.
QByteArray decoySet() {
    return "QXCharSet 1\n65\n#.....\n#.....\n#.....\n#.....\n#.....\n#.....\n#.....\n#.....\n";
}

// The editor on `named`, a file in a folder below the current one, with the decoy set
// as "QXCharSet.txt" in the current folder.
struct NamedFileFixture {
    EditorFixture editor;
    QString named = QDir(editor.path()).filePath(QStringLiteral("sätze/meiner.txt"));
    QString decoy = QDir(editor.path()).filePath(QStringLiteral("QXCharSet.txt"));

    NamedFileFixture() {
        QDir(editor.path()).mkdir(QStringLiteral("sätze"));
        writeFile(decoy, decoySet());
    }
    glyphforge::frmMain& open() {
        editor.window = std::make_unique<glyphforge::frmMain>(editor.dialogs, named);
        return *editor.window;
    }
};

void storeDrawing(glyphforge::frmMain& w) {
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 8; ++y) {
            w.usrGlimmra1->SetLed(x, y, (drawn[static_cast<std::size_t>(x)] >> y) & 1);
        }
    }
    QTest::mouseClick(w.cmdChange, Qt::LeftButton);
}

glimmra::Glyph savedGlyph(const QString& file, int code) {
    glimmra::Charset set;
    return set.load(file) ? set.glyph(code) : glimmra::Glyph{};
}

} // namespace

class TestGlyphforgeNamedFile : public QObject {
    Q_OBJECT

private slots:
    void theNamedFileIsLoadedAtTheStart() {
        NamedFileFixture f;
        writeFile(f.named, fileWithDotForA());
        glyphforge::frmMain& w = f.open();
        QCOMPARE(w.charsetFileName(), f.named);
        QCOMPARE(encodeGrid(*w.usrGlimmra1), dotForA);
        QCOMPARE(w.Test().usrGlimmra1->GetCharset().glyph(65), dotForA);
        QVERIFY(f.editor.dialogs.messages().isEmpty());
    }

    void laterLoadsReadTheNamedFile() {
        NamedFileFixture f;
        writeFile(f.named, decoySet());
        glyphforge::frmMain& w = f.open();
        writeFile(f.named, fileWithDotForA());
        w.mCharsetLoad->trigger();
        QCOMPARE(encodeGrid(*w.usrGlimmra1), dotForA);
    }

    void savesWriteTheNamedFile_data() {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Sichern") << false;
        QTest::newRow("Ja on closing") << true;
    }
    void savesWriteTheNamedFile() {
        QFETCH(bool, byClosing);
        NamedFileFixture f;
        glyphforge::frmMain& w = f.open();
        storeDrawing(w);
        if (byClosing) {
            f.editor.dialogs.messageAnswers.push_back(MessageResult::Yes);
            QVERIFY(w.close());
            QCOMPARE(f.editor.dialogs.messages(),
                     QStringList{QStringLiteral("Änderungen sichern?")});
        } else {
            w.mCharsetSave->trigger();
            QVERIFY(!w.CharsetChanged());
        }
        QCOMPARE(savedGlyph(f.named, 65), drawn);
        QCOMPARE(readFile(f.decoy), decoySet());
        QCOMPARE(QDir(QDir(f.editor.path()).filePath(QStringLiteral("sätze")))
                     .entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("meiner.txt")});
    }

    // Like "QXCharSet.txt" on a first run: a file not there yet is made by the first save.
    void aNewFileStartsFromTheBuiltInSet() {
        NamedFileFixture f;
        glyphforge::frmMain& w = f.open();
        QVERIFY(f.editor.dialogs.messages().isEmpty());
        QCOMPARE(encodeGrid(*w.usrGlimmra1), glimmra::Charset::builtin().glyph(65));
        w.mCharsetSave->trigger();
        QCOMPARE(savedGlyph(f.named, 66), glimmra::Charset::builtin().glyph(66));
        QCOMPARE(readFile(f.decoy), decoySet());
    }

    void messagesNameTheNamedFile_data() {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("start") << true;
        QTest::newRow("Laden") << false;
    }
    void messagesNameTheNamedFile() {
        QFETCH(bool, atStart);
        NamedFileFixture f;
        if (atStart) {
            writeFile(f.named, "kein Zeichensatz\n");
            f.open();
        } else {
            glyphforge::frmMain& w = f.open();
            writeFile(f.named, "kein Zeichensatz\n");
            w.mCharsetLoad->trigger();
        }
        const QStringList messages = f.editor.dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.constFirst().contains(f.named), qPrintable(messages.constFirst()));
    }
};

QTEST_MAIN(TestGlyphforgeNamedFile)
#include "test_glyphforge_named_file.moc"
