// The E1.31 CID of a user's configuration: the same on every call and from every
// thread racing to make it, another in another configuration folder, and a fresh one
// without a fault where the file is damaged or cannot be made.
#include <Glimmra/LedPackets.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <vector>

namespace {

// XDG_CONFIG_HOME set to `folder` while it lives.
class ConfigHome {
public:
    explicit ConfigHome(const QString& folder) : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", old_); }

private:
    QByteArray old_;
};

QByteArray contents(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLedCid : public QObject {
    Q_OBJECT

private slots:
    void oneCidPerConfiguration() {
        QTemporaryDir a;
        QTemporaryDir b;
        QUuid first;
        {
            ConfigHome home(a.path());
            QCOMPARE(glimmra::e131::cidFileName(), a.filePath("glimmra/e131-cid"));
            first = glimmra::e131::configuredCid();
            QVERIFY(!first.isNull());
            QCOMPARE(glimmra::e131::configuredCid(), first);
            QCOMPARE(contents(a.filePath("glimmra/e131-cid")),
                     first.toByteArray(QUuid::WithoutBraces) + '\n');
            // Nothing but the file is left in the folder.
            QCOMPARE(QDir(a.filePath("glimmra")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"e131-cid"});
        }
        {
            ConfigHome home(b.path());
            const QUuid other = glimmra::e131::configuredCid();
            QVERIFY(!other.isNull());
            QVERIFY(other != first);
        }
    }

    void programsStartingAtOnceAgree() {
        QTemporaryDir dir;
        ConfigHome home(dir.path());
        std::vector<std::future<QUuid>> runs;
        for (int i = 0; i < 16; ++i) {
            runs.push_back(
                std::async(std::launch::async, [] { return glimmra::e131::configuredCid(); }));
        }
        const QUuid kept = glimmra::e131::configuredCid();
        for (std::future<QUuid>& run : runs) {
            QCOMPARE(run.get(), kept);
        }
    }

    void aBadFileGivesAFreshCid_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asFolder");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("not a CID") << QByteArray("hello\n") << false << true;
        QTest::newRow("binary") << QByteArray("\xff\x00\xfe", 3) << false << true;
        QTest::newRow("empty") << QByteArray() << false << true;
        QTest::newRow("the null CID")
            << QByteArray("00000000-0000-0000-0000-000000000000\n") << false << true;
        QTest::newRow("a folder in the way") << QByteArray() << true << false;
    }
    void aBadFileGivesAFreshCid() {
        QFETCH(QByteArray, content);
        QFETCH(bool, asFolder);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        ConfigHome home(dir.path());
        const QString fileName = glimmra::e131::cidFileName();
        QVERIFY(QDir().mkpath(QFileInfo(fileName).path()));
        if (asFolder) {
            QVERIFY(QDir().mkpath(fileName));
        } else {
            QFile f(fileName);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QUuid cid = glimmra::e131::configuredCid();
        QVERIFY(!cid.isNull());
        if (replaced) {
            // From then on that one.
            QCOMPARE(glimmra::e131::configuredCid(), cid);
        } else {
            QVERIFY(QFileInfo(fileName).isDir());
        }
    }

    void aConfigurationThatCannotBeMadeGivesAFreshCid() {
        // A file where the folder should be: nothing can be made below it, not even by root.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ConfigHome home(blocker.fileName());
        const QUuid one = glimmra::e131::configuredCid();
        QVERIFY(!one.isNull());
        QVERIFY(glimmra::e131::configuredCid() != one);
    }
};

QTEST_APPLESS_MAIN(TestLedCid)
#include "test_led_cid.moc"
