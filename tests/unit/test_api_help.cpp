// The API reference as a Qt help file: Qt's help engine registers it under its
// namespace, finds the widget's page and a method by the names Qt Creator's context help
// asks for, and reads the page from the file.
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QTemporaryDir>
#include <QtTest>

class TestApiHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void qtsHelpEngineFindsThePages() {
        const QString qch = QStringLiteral(GLIMMRA_QCH_FILE);
        QCOMPARE(QHelpEngineCore::namespaceName(qch), QStringLiteral(GLIMMRA_QCH_NAMESPACE));
        QTemporaryDir dir;
        QHelpEngineCore engine(dir.filePath(QStringLiteral("glimmra.qhc")));
        engine.setReadOnly(false); // the collection is the test's own, to write into
        QVERIFY(engine.setupData());
        QVERIFY2(engine.registerDocumentation(qch), qPrintable(engine.error()));
        QVERIFY(engine.registeredDocumentations().contains(QStringLiteral(GLIMMRA_QCH_NAMESPACE)));

        const QList<QHelpLink> widget = engine.documentsForIdentifier(QStringLiteral("usrGlimmra"));
        QCOMPARE(widget.size(), 1);
        QVERIFY2(widget.first().url.path().endsWith(QLatin1String("/classusrGlimmra.html")),
                 qPrintable(widget.first().url.toString()));
        const QByteArray page = engine.fileData(widget.first().url);
        QVERIFY(page.contains("LED dot-matrix display"));

        // As Qt Creator's context help asks for a member: by its qualified name.
        const QList<QHelpLink> setLed =
            engine.documentsForIdentifier(QStringLiteral("usrGlimmra::SetLed"));
        QCOMPARE(setLed.size(), 1);
        QVERIFY2(setLed.first().url.fragment().startsWith(QLatin1Char('a')),
                 qPrintable(setLed.first().url.toString()));
        // And as Qt Assistant's index lists it.
        QVERIFY(!engine.documentsForKeyword(QStringLiteral("usrGlimmra")).isEmpty());
    }
};

QTEST_MAIN(TestApiHelp)
#include "test_api_help.moc"
