// Each built program asked for help, its version, or given what it does not take, in
// an environment without any display: it answers on the terminal and opens no window
// (without a display, trying to would abort it).
#include <QProcess>
#include <QtTest>

namespace {

struct Result {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

Result run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
        env.remove(QString::fromLatin1(name));
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    Result r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList programs() {
    return QString::fromLatin1(GLIMMRA_PROGRAM_LIST).split(u',');
}

} // namespace

class TestCommandLines : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outStart");
        QTest::addColumn<QString>("errHas");
        for (const QString& p : programs()) {
            const QByteArray name = p.toLatin1();
            QTest::addRow("%s --help", name.constData())
                << p << QStringList{"--help"} << 0 << QStringLiteral("Aufruf: %1 ").arg(p) << "";
            QTest::addRow("%s -h", name.constData())
                << p << QStringList{"-h"} << 0 << QStringLiteral("Aufruf: %1 ").arg(p) << "";
            QTest::addRow("%s --version", name.constData())
                << p << QStringList{"--version"} << 0
                << QStringLiteral("%1 %2\n").arg(p, QStringLiteral(GLIMMRA_SUITE_VERSION)) << "";
            QTest::addRow("%s --bogus", name.constData())
                << p << QStringList{"--bogus"} << 2 << ""
                << QStringLiteral("%1: Unbekannte Option „--bogus“.").arg(p);
            QTest::addRow("%s with two files", name.constData())
                << p << QStringList{"eins.txt", "zwei.txt"} << 2 << ""
                << QStringLiteral("%1: Unerwartetes Argument").arg(p);
        }
    }
    void answers() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outStart);
        QFETCH(QString, errHas);
        const QString path = qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + program));
        QVERIFY2(QFile::exists(path), qPrintable(program));
        const Result r = run(path, args);
        QCOMPARE(r.status, QProcess::NormalExit);
        QVERIFY2(r.exitCode == exitCode,
                 qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
        if (outStart.isEmpty()) {
            QCOMPARE(r.out, QString());
        } else {
            QVERIFY2(r.out.startsWith(outStart), qPrintable(r.out));
        }
        if (errHas.isEmpty()) {
            QCOMPARE(r.err, QString());
        } else {
            QVERIFY2(r.err.contains(errHas), qPrintable(r.err));
        }
    }

    // A full terminal line is 80 characters; the help keeps within it.
    void helpFitsATerminal() {
        for (const QString& p : programs()) {
            const Result r = run(qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + p)),
                                 {QStringLiteral("--help")});
            for (const QString& line : r.out.split(u'\n')) {
                QVERIFY2(line.size() <= 80, qPrintable(p + QStringLiteral(": ") + line));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLines)
#include "test_command_lines.moc"
