#pragma once

// A built program as another user can start it. A checkout may lie in a folder that only
// its owner can enter (a home of mode 700, a folder from mktemp), and then nobody else
// reaches the build's programs or libraries; a copy under /tmp they can reach.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

namespace testsupport {

constexpr uid_t nobody = 65534;

// A command line: the program to start and its arguments.
struct Command {
    QString program;
    QStringList args;
};

// The program and the build's own shared libraries it loads, copied into a folder of
// their own under /tmp that every user can enter and read; removed with the object.
class ProgramCopy {
public:
    explicit ProgramCopy(const QString& program);
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Empty when the copy is complete.
    const QString& error() const { return error_; }
    const QString& program() const { return program_; }

    // Runs the copy as the user nobody, with no groups. The build's run path points into
    // the build tree, so the loader is told where the copied libraries lie.
    Command asNobody(const QStringList& args) const;

private:
    bool copy(const QString& from, const QString& name);

    QTemporaryDir dir_;
    QString program_;
    QString error_;
};

} // namespace testsupport
