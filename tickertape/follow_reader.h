#pragma once

#include "line_collector.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

namespace tickertape {

// The name that stands for standard input.
inline constexpr const char* standardInputName = "-";

// What one look at a followed source found.
struct FollowStep {
    // The lines that ended since the last look, in order.
    QStringList lines;
    // Anything was read: there may be more at once.
    bool gotBytes = false;
    // Standard input is at its end: nothing more comes.
    bool ended = false;
    // Some of the lines lost their rest past maxTextLength characters.
    bool lineCut = false;
    // Reading failed: the German reason. Nothing more is read.
    QString error;
};

// Follows a text as it grows, one look at a time, never waiting for it: a regular file
// is read on from where the last look ended, from its start again once it is shorter
// than that (truncated), and anew from the start once its path names another file
// (replaced, as log rotation does); a named pipe is read as its writers write, and
// waits for the next writer when one closes; "-" is standard input, read to its end.
// Lines are cut and decoded as a file's lines are. Not bound to any thread.
class FollowReader {
public:
    explicit FollowReader(const QString& path);
    ~FollowReader();
    FollowReader(const FollowReader&) = delete;
    FollowReader& operator=(const FollowReader&) = delete;

    // Opens the source; false with the German reason in error().
    bool open();
    const QString& error() const { return error_; }
    bool isStandardInput() const { return path_ == QLatin1String(standardInputName); }
    bool isPipe() const { return pipe_; }

    // What to wait on before the next look: the pipe itself, or for a file the watch of
    // it and its folder (-1 where there is none: only looking again after a while finds
    // the changes then).
    int waitDescriptor() const;
    // Reads what is there now, at most a few MiB of it.
    FollowStep look();
    // A line without its line break: the source has been quiet for a while, so it counts
    // now, and what follows on it starts a line of its own.
    QStringList endUnendedLine();
    bool hasUnendedLine() const { return collector_.hasUnendedLine(); }

private:
    bool openFile();
    bool openPipe();
    void watchFile();
    void drainWatch();
    void closeSource();
    // Reads on until the source has nothing more now or the look has read its share
    // (`atEnd` tells which); false on an error.
    bool readAvailable(FollowStep& step, bool& atEnd);
    // The path names another file than the one open: that one is open now.
    bool reopenIfReplaced();

    QString path_;
    QString error_;
    LineCollector collector_;
    std::unique_ptr<QFile> file_;
    int fd_ = -1;
    bool pipe_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t offset_ = 0;
    int watch_ = -1;
    int fileWatch_ = -1;
};

} // namespace tickertape
