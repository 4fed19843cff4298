#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace tickertape {

// What the reader has found since the window last asked.
struct FollowNews {
    // The lines read meanwhile, oldest first: at most the newest maxTextLines, with at
    // most maxTotalTextLength characters together.
    QStringList lines;
    // The source could not be opened or read: the German reason. Nothing more comes.
    QString error;
    // Some of the lines lost their rest past maxTextLength characters.
    bool lineCut = false;
};

// Follows a file, a named pipe or standard input (see FollowReader) on a thread of its
// own that sleeps until the source changes: poll() on the pipe or the file's watch, and
// a look once a second for what no watch tells (a file system without change events,
// a line that never gets its line break). Nothing is read on the calling thread.
class TextFollow final : public QObject {
    Q_OBJECT
public:
    explicit TextFollow(const QString& path, QObject* parent = nullptr);
    // Ends the reader: it is woken at once, and waited for a moment (a file that hangs
    // does not hold the window; the reader then ends on its own, touching nothing here).
    ~TextFollow() override;

    const QString& path() const { return path_; }
    // Hands over what was found; the reader goes on.
    FollowNews take();
    // The reader has ended: the source failed or standard input is at its end.
    bool ended() const;

Q_SIGNALS:
    // There is something to take(). Emitted on this object's thread.
    void news();

private:
    struct Shared;
    // The reader's thread.
    static void run(const std::shared_ptr<Shared>& shared, const QString& path);
    // Posted to by the reader.
    Q_INVOKABLE void tell();

    std::shared_ptr<Shared> shared_;
    QString path_;
};

} // namespace tickertape
