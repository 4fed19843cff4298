// The start every program shares, run as its own process for each command line and
// environment: Qt's style options win over the suite's default style, the default font
// holds where nothing names another, numbers, dates and sizes are German under any
// LANG, and the windows name their desktop entry.
#include <QProcess>
#include <QtTest>

namespace {

using Values = QMap<QString, QString>;

// What the probe printed, one "key=value" a line.
Values start(const QStringList& args, const QMap<QString, QString>& env) {
    QProcess probe;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("QT_STYLE_OVERRIDE"));
    e.remove(QStringLiteral("LANGUAGE"));
    e.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        e.insert(it.key(), it.value());
    }
    probe.setProcessEnvironment(e);
    probe.start(qEnvironmentVariable("BIN_startup_probe"), args);
    Values values;
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
        values.insert(QStringLiteral("error"),
                      QString::fromLocal8Bit(probe.readAllStandardError()));
        return values;
    }
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) {
            values.insert(line.left(eq), line.mid(eq + 1));
        }
    }
    return values;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void styleAndFont_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("style");
        const QString none;
        QTest::newRow("nothing named") << QStringList{} << none << "fusion";
        QTest::newRow("-style Windows") << QStringList{"-style", "Windows"} << none << "windows";
        QTest::newRow("-style=Windows") << QStringList{"-style=Windows"} << none << "windows";
        QTest::newRow("--style windows") << QStringList{"--style", "windows"} << none << "windows";
        QTest::newRow("QT_STYLE_OVERRIDE") << QStringList{} << "Windows"
                                           << "windows";
        QTest::newRow("-style over QT_STYLE_OVERRIDE")
            << QStringList{"-style", "Fusion"} << "Windows"
            << "fusion";
        // Qt warns and ignores a style it does not have: the default stays.
        QTest::newRow("unknown style") << QStringList{"-style", "Keiner"} << none << "fusion";
    }
    void styleAndFont() {
        QFETCH(QStringList, args);
        QFETCH(QString, override);
        QFETCH(QString, style);
        QMap<QString, QString> env;
        if (!override.isEmpty()) {
            env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), override);
        }
        const Values v = start(args, env);
        QVERIFY2(!v.contains(QStringLiteral("error")),
                 qPrintable(v.value(QStringLiteral("error"))));
        QCOMPARE(v.value(QStringLiteral("style")), style);
        // No desktop font on this machine: the small dialog font the layouts are made for.
        QCOMPARE(v.value(QStringLiteral("font")), QStringLiteral("DejaVu Sans 11px"));
        QCOMPARE(v.value(QStringLiteral("desktop")),
                 QStringLiteral("org.example.glimmra.dotclock"));
    }

    void germanUnderAnyLang_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C"
                           << "de_DE";
        QTest::newRow("en_US") << "en_US.UTF-8"
                               << "de_DE";
        QTest::newRow("fr_FR") << "fr_FR.UTF-8"
                               << "de_DE";
        QTest::newRow("de_DE") << "de_DE.UTF-8"
                               << "de_DE";
        // A German system keeps its own country's ways.
        QTest::newRow("de_AT") << "de_AT.UTF-8"
                               << "de_AT";
        QTest::newRow("de_CH") << "de_CH.UTF-8"
                               << "de_CH";
    }
    void germanUnderAnyLang() {
        QFETCH(QString, lang);
        QFETCH(QString, locale);
        const Values v =
            start({}, {{QStringLiteral("LANG"), lang}, {QStringLiteral("LC_ALL"), lang}});
        QVERIFY2(!v.contains(QStringLiteral("error")),
                 qPrintable(v.value(QStringLiteral("error"))));
        QCOMPARE(v.value(QStringLiteral("locale")), locale);
        QCOMPARE(v.value(QStringLiteral("date")), QStringLiteral("26.12.26 17:54"));
        QCOMPARE(v.value(QStringLiteral("size")), QStringLiteral("512 Bytes"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
