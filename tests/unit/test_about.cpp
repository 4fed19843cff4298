// The About dialog: its texts and places, the system-information lookups, Enter and Esc.
#include "about/frmAbout.h"
#include "about/program.h"
#include "about/sysinfo.h"
#include "scripted_dialogs.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records what would have been started; can be told to fail.
class RecordingLauncher final : public platform::Launcher {
public:
    QStringList existing;
    QStringList started;
    bool startSucceeds = true;
    bool fileExists(const QString& path) const override { return existing.contains(path); }
    bool start(const QString& commandLine) override {
        started << commandLine;
        return startSucceeds;
    }
};

about::AboutInfo sampleInfo() {
    about::AboutInfo info;
    info.title = QStringLiteral("pegjump");
    info.description = QStringLiteral(
        "Ein Programm, das das Spiel Nimm mit dem QXGlimmra.ocx-Element realisiert.");
    // A build that names a contact line; by default there is none.
    info.comments = QStringLiteral("Kontakt: Glimmra-Team");
    return info;
}

QRect twips(int left, int top, int width, int height) {
    return {left / 15, top / 15, qRound(width / 15.0), qRound(height / 15.0)};
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void textsFilledOnLoad();
    void controlsAtTheirPlaces();
    void lookup_data();
    void lookup();
    void numberValues_data();
    void numberValues();
    void buttonShowsMessageWhenNothingStarts();
    void enterAndEscClose_data();
    void enterAndEscClose();
    void noOwnerWindowButItsMessageLiesOverIt();
};

void TestAbout::textsFilledOnLoad() {
    platform::MemoryRegistry registry;
    RecordingLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    about::frmAbout dialog(sampleInfo(), registry, launcher, dialogs);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Info zu pegjump"));
    QCOMPARE(dialog.lblTitle->text(), QStringLiteral("pegjump"));
    QCOMPARE(dialog.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(dialog.lblDescription->text(), sampleInfo().description);
    QCOMPARE(dialog.lblDisclaimer->text(), QStringLiteral("Kontakt: Glimmra-Team"));
    QCOMPARE(dialog.cmdSysInfo->text(), QStringLiteral("&Systeminfo..."));
    QVERIFY(dialog.cmdOK->isDefault());
}

void TestAbout::controlsAtTheirPlaces() {
    platform::MemoryRegistry registry;
    RecordingLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    about::frmAbout dialog(sampleInfo(), registry, launcher, dialogs);
    QCOMPARE(dialog.size(), QSize(382, 237));
    QCOMPARE(dialog.lblTitle->geometry(), twips(1050, 240, 3885, 480));
    QCOMPARE(dialog.lblVersion->geometry(), twips(1050, 780, 3885, 225));
    QCOMPARE(dialog.lblDescription->geometry(), twips(1050, 1125, 3885, 1170));
    QCOMPARE(dialog.lblDisclaimer->geometry(), twips(255, 2625, 3870, 825));
    QCOMPARE(dialog.cmdOK->geometry(), twips(4245, 2625, 1260, 345));
    QCOMPARE(dialog.cmdSysInfo->geometry(), twips(4260, 3075, 1245, 345));
}

void TestAbout::lookup_data() {
    QTest::addColumn<bool>("first");     // "PATH" of the first key present
    QTest::addColumn<bool>("second");    // "MSINFO" of the second key present
    QTest::addColumn<bool>("toolThere"); // MSINFO32.EXE in the second value's folder
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<QString>("started"); // what was started, in order, "|"-separated
    QTest::addColumn<bool>("message");
    QTest::newRow("first value") << true << true << true << true << "msinfo32 /report" << false;
    QTest::newRow("first value, start fails")
        << true << false << false << false << "msinfo32 /report" << true;
    QTest::newRow("only second, tool there")
        << false << true << true << true << "\"TOOL\"" << false;
    QTest::newRow("only second, no tool") << false << true << false << true << "" << true;
    QTest::newRow("neither") << false << false << false << true << "" << true;
}

void TestAbout::lookup() {
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(bool, toolThere);
    QFETCH(bool, startWorks);
    QFETCH(QString, started);
    QFETCH(bool, message);
    QTemporaryDir dir;
    const QString tool = QDir(dir.path()).filePath(QStringLiteral("MSINFO32.EXE"));
    platform::MemoryRegistry registry;
    if (first) {
        registry.setString(about::sysInfoKey, QStringLiteral("PATH"),
                           QStringLiteral("msinfo32 /report"));
    }
    if (second) {
        registry.setString(about::sysInfoLocationKey, QStringLiteral("MSINFO"), dir.path());
    }
    RecordingLauncher launcher;
    launcher.startSucceeds = startWorks;
    if (toolThere) {
        launcher.existing << tool;
    }
    testsupport::ScriptedDialogs dialogs;
    about::frmAbout dialog(sampleInfo(), registry, launcher, dialogs);
    dialog.cmdSysInfo->click();
    started.replace(QStringLiteral("TOOL"), tool);
    QCOMPARE(launcher.started.join(u'|'), started);
    QCOMPARE(dialogs.messages(), message ? QStringList{about::sysInfoUnavailable} : QStringList{});
    if (message) {
        QCOMPARE(dialogs.calls.constFirst().caption, QStringLiteral("pegjump"));
    }
}

void TestAbout::numberValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The bytes, lowest first, form the number; no byte loses its leading zero.
    QTest::newRow("03 02 01 00") << QByteArray("\x03\x02\x01\x00", 4) << "66051";
    QTest::newRow("zero") << QByteArray(4, '\0') << "0";
    QTest::newRow("one") << QByteArray("\x01\x00\x00\x00", 4) << "1";
    QTest::newRow("largest") << QByteArray("\xFF\xFF\xFF\xFF", 4) << "4294967295";
    QTest::newRow("0x0A0B0C0D") << QByteArray("\x0D\x0C\x0B\x0A", 4) << "168496141";
}

void TestAbout::numberValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    platform::MemoryRegistry registry;
    registry.set(QStringLiteral("K"), QStringLiteral("V"), {platform::regDword, bytes});
    QCOMPARE(about::readRegistryText(registry, QStringLiteral("K"), QStringLiteral("V")),
             std::optional<QString>(text));
    QCOMPARE(about::readRegistryText(registry, QStringLiteral("K"), QStringLiteral("W")),
             std::nullopt);
}

void TestAbout::buttonShowsMessageWhenNothingStarts() {
    // The real registry of this system is empty: the message, the dialog stays open.
    platform::SystemRegistry registry;
    RecordingLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    about::frmAbout dialog(sampleInfo(), registry, launcher, dialogs);
    dialog.show();
    dialog.cmdSysInfo->click();
    QCOMPARE(dialogs.messages(), QStringList{about::sysInfoUnavailable});
    QVERIFY(launcher.started.isEmpty());
    QVERIFY(dialog.isVisible());
}

void TestAbout::enterAndEscClose_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("sysInfo");
    QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << true << false;
    QTest::newRow("Esc") << QList<int>{Qt::Key_Escape} << true << false;
    // The focused button takes Enter; back on OK, Enter closes again.
    QTest::newRow("Tab onto Systeminfo, Enter")
        << QList<int>{Qt::Key_Tab, Qt::Key_Return} << false << true;
    QTest::newRow("Tab there and back, Enter")
        << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << true << false;
    QTest::newRow("Tab onto Systeminfo, Esc")
        << QList<int>{Qt::Key_Tab, Qt::Key_Escape} << true << false;
}

void TestAbout::enterAndEscClose() {
    QFETCH(QList<int>, keys);
    QFETCH(bool, closes);
    QFETCH(bool, sysInfo);
    platform::MemoryRegistry registry;
    RecordingLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    about::frmAbout dialog(sampleInfo(), registry, launcher, dialogs);
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Each key goes where a keyboard sends it: to the widget with the focus.
        for (const int key : keys) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        QTimer::singleShot(200, &dialog, [&] { dialog.done(42); });
    });
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(43); }); // a hang fails, not blocks
    const int result = dialog.exec();
    QVERIFY(result != 43);
    QCOMPARE(result != 42, closes);
    QCOMPARE(dialogs.messages(), sysInfo ? QStringList{about::sysInfoUnavailable} : QStringList{});
    QVERIFY(launcher.started.isEmpty());
}

// The real dialogs: the About dialog has no owner window, even with the program's
// window active; its own message box opens over it.
void TestAbout::noOwnerWindowButItsMessageLiesOverIt() {
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    about::ProgramServices services(sampleInfo());
    QWidget* aboutParent = &window;
    QWidget* about = nullptr;
    QWidget* messageParent = nullptr;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            return;
        }
        if (!about) {
            about = modal;
            aboutParent = modal->parentWidget();
            // The real registry is empty here: the button shows its message. Clicked
            // from the loop, so that this poll goes on while the message is open.
            QMetaObject::invokeMethod(static_cast<about::frmAbout*>(modal)->cmdSysInfo,
                                      &QPushButton::click, Qt::QueuedConnection);
        } else if (modal != about) {
            messageParent = modal->parentWidget();
            poll.stop();
            static_cast<QDialog*>(modal)->accept();
            static_cast<QDialog*>(about)->accept();
        }
    });
    poll.start(10);
    QTimer failsafe; // a hang fails, not blocks
    connect(&failsafe, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->reject();
        }
    });
    failsafe.start(10000);
    services.dialogs().showAbout();
    QVERIFY(about);
    QCOMPARE(aboutParent, nullptr);
    QCOMPARE(messageParent, about);
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
