#pragma once

// The built tool run as a user runs it, from the test's folder.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tooltest {

struct Run {
    int exitCode = -1; // -1 when it crashed or hung
    QByteArray outBytes;
    QString out;
    QString err;
};

struct RunSetup {
    QString folder;
    QString stdinFile;  // standard input from this file; else none
    QString stdoutFile; // standard output into this file; else read back
    bool stdoutAppends = false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

inline Run runTool(const QString& program, const QStringList& args, const RunSetup& setup) {
    QProcess p;
    p.setProcessEnvironment(setup.env);
    p.setWorkingDirectory(setup.folder);
    if (!setup.stdinFile.isEmpty()) {
        p.setStandardInputFile(setup.stdinFile);
    }
    if (!setup.stdoutFile.isEmpty()) {
        p.setStandardOutputFile(setup.stdoutFile,
                                setup.stdoutAppends ? QIODevice::Append : QIODevice::Truncate);
    }
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace tooltest
