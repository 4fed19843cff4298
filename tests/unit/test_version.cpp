// The version header: its numbers come from the project's version, and its check and
// deprecation macros order versions as a program expects.
#define GLIMMRA_DISABLE_DEPRECATED_BEFORE GLIMMRA_VERSION_CHECK(1, 2, 0)
#include <Glimmra/glimmra_version.h>

#include <QtTest>

class VersionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The string, the three numbers joined by dots and the combined value have to agree, so
    // raising one of them alone fails here.
    void numbersAreTheProjectsVersion() {
        QCOMPARE(QByteArray(GLIMMRA_VERSION_STRING), QByteArray(PROJECT_LIBRARY_VERSION));
        const QByteArray parts = QByteArray::number(GLIMMRA_VERSION_MAJOR) + '.' +
                                 QByteArray::number(GLIMMRA_VERSION_MINOR) + '.' +
                                 QByteArray::number(GLIMMRA_VERSION_PATCH);
        QCOMPARE(parts, QByteArray(PROJECT_LIBRARY_VERSION));
        QCOMPARE(GLIMMRA_VERSION,
                 GLIMMRA_VERSION_CHECK(GLIMMRA_VERSION_MAJOR, GLIMMRA_VERSION_MINOR,
                                       GLIMMRA_VERSION_PATCH));
    }
    // The rows with 255 sit right below a carry: for 1.0.255 to stay under 1.1.0, one minor step
    // must weigh more than 255 patches, and one major step more than 255 minors and 255 patches
    // together.
    void checkOrdersVersions_data() {
        QTest::addColumn<int>("older");
        QTest::addColumn<int>("newer");
        QTest::newRow("patch") << GLIMMRA_VERSION_CHECK(1, 0, 0) << GLIMMRA_VERSION_CHECK(1, 0, 1);
        QTest::newRow("minor over patch")
            << GLIMMRA_VERSION_CHECK(1, 0, 255) << GLIMMRA_VERSION_CHECK(1, 1, 0);
        QTest::newRow("major over minor")
            << GLIMMRA_VERSION_CHECK(1, 255, 255) << GLIMMRA_VERSION_CHECK(2, 0, 0);
    }
    void checkOrdersVersions() {
        QFETCH(int, older);
        QFETCH(int, newer);
        QVERIFY(older < newer);
    }
    // The limit is the 1.2.0 defined at the top, which must come before the include to take
    // effect. The chosen version itself counts as hidden, so 1.2 is off and 1.3 is the first that
    // stays.
    void deprecatedUpToTheChosenVersionIsHidden() {
        // This file disables what was deprecated in 1.2 or earlier.
        QVERIFY(!GLIMMRA_DEPRECATED_SINCE(1, 1));
        QVERIFY(!GLIMMRA_DEPRECATED_SINCE(1, 2));
        QVERIFY(GLIMMRA_DEPRECATED_SINCE(1, 3));
        QVERIFY(GLIMMRA_DEPRECATED_SINCE(2, 0));
    }
};

QTEST_APPLESS_MAIN(VersionTest)
#include "test_version.moc"
