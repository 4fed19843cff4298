#include "program_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <sys/stat.h>

namespace testsupport {

namespace {

// The libraries the loader finds for a program, by the name it asks for, with the file it
// takes: every line of ldd's "name => path (address)".
QList<std::pair<QString, QString>> loadedLibraries(const QString& program, QString& error) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (!ldd.waitForFinished(30000) || ldd.exitStatus() != QProcess::NormalExit ||
        ldd.exitCode() != 0) {
        error = QStringLiteral("ldd %1 failed: %2")
                    .arg(program, QString::fromLocal8Bit(ldd.readAllStandardError()));
        return {};
    }
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S+) => (/\\S+) \\(0x"),
                                         QRegularExpression::MultilineOption);
    QList<std::pair<QString, QString>> found;
    auto it = line.globalMatch(QString::fromLocal8Bit(ldd.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        found.append({m.captured(1), m.captured(2)});
    }
    return found;
}

} // namespace

// Not QDir::tempPath(): TMPDIR may itself lie in a private folder.
ProgramCopy::ProgramCopy(const QString& program)
    : dir_(QStringLiteral("/tmp/glimmra-program-XXXXXX")) {
    if (!dir_.isValid() || ::chmod(QFile::encodeName(dir_.path()).constData(), 0755) != 0) {
        error_ = QStringLiteral("no folder for the copy of %1").arg(program);
        return;
    }
    const QFileInfo info(program);
    if (!copy(program, info.fileName())) {
        return;
    }
    program_ = dir_.filePath(info.fileName());
    const QString buildTree = QDir(QStringLiteral(GLIMMRA_TEST_BUILD_DIR)).canonicalPath() + '/';
    for (const auto& [name, path] : loadedLibraries(program, error_)) {
        if (QFileInfo(path).canonicalFilePath().startsWith(buildTree)) {
            if (!copy(path, name)) {
                return;
            }
        }
    }
}

bool ProgramCopy::copy(const QString& from, const QString& name) {
    const QString to = dir_.filePath(name);
    if (!QFile::copy(from, to) || ::chmod(QFile::encodeName(to).constData(), 0755) != 0) {
        error_ = QStringLiteral("%1 cannot be copied to %2").arg(from, to);
        return false;
    }
    return true;
}

Command ProgramCopy::asNobody(const QStringList& args) const {
    const QString id = QString::number(nobody);
    QString libraryPath = dir_.path();
    if (const QString inherited = qEnvironmentVariable("LD_LIBRARY_PATH"); !inherited.isEmpty()) {
        libraryPath += ':' + inherited;
    }
    return {QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                        QStringLiteral("--clear-groups"), QStringLiteral("env"),
                        QStringLiteral("LD_LIBRARY_PATH=") + libraryPath, program_} +
                args};
}

} // namespace testsupport
