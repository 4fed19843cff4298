// Saving as every program and the tool save: links planted in shared folders, the owner
// of a file saved by root, a read-only folder met by a user without override rights,
// and a save that fails on a full disk or at the file-size limit.
#include "platform/file_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user of unprivileged daemons, there on every system.
constexpr uid_t nobody = 65534;

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(name(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// How the child that saves meets the user's file-size limit.
struct Limit {
    rlim_t fileSize = RLIM_INFINITY;
    bool ignoreSignal = false; // as the programs and the tool do
};

// platform::saveFile in a child process that runs as `nobody`; its reason, or how it died.
QString saveAsNobody(const QString& path, const QByteArray& bytes, Limit limit = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return QStringLiteral("(no pipe)");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        int status = 1;
        const rlimit fileSize{limit.fileSize, limit.fileSize};
        if (limit.ignoreSignal) {
            std::signal(SIGXFSZ, SIG_IGN);
        }
        if (::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
            ::setresuid(nobody, nobody, nobody) == 0 && ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0) {
            const QByteArray reason = platform::saveFile(path, bytes).toUtf8();
            status = ::write(pipeFds[1], reason.constData(), static_cast<size_t>(reason.size())) ==
                             reason.size()
                         ? 0
                         : 1;
        }
        ::_exit(status);
    }
    ::close(pipeFds[1]);
    QByteArray reason;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        reason.append(buffer, n);
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return QStringLiteral("(lost)");
    }
    if (WIFSIGNALED(status)) {
        return QStringLiteral("(killed by signal %1)").arg(WTERMSIG(status));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return QStringLiteral("(failed)");
    }
    return QString::fromUtf8(reason);
}

// A file system of a few pages of its own, so that "full" is real and harms nothing else.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& where) : where_(name(where)) {
        mounted_ = ::mount("tmpfs", where_.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount2(where_.constData(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

    // Takes every free block, so that the next one asked for is refused.
    bool fill(const QString& filler) const {
        const int fd = ::open(name(filler).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            return false;
        }
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        // A last partial block may still take a byte at a time.
        while (::write(fd, "f", 1) == 1) {
        }
        ::close(fd);
        return full;
    }

private:
    QByteArray where_;
    bool mounted_ = false;
};

} // namespace

class TestFileSave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void plantedLinks_data();
    void plantedLinks();
    void rootKeepsTheOwnerAndMode();
    void readOnlyFolderForAUser_data();
    void readOnlyFolderForAUser();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();

private:
    std::optional<QTemporaryDir> dir_;
    QString path(const QString& relative) const { return dir_->filePath(relative); }
};

void TestFileSave::init() {
    if (::geteuid() != 0) {
        QSKIP("needs root, to hand files and links to another user");
    }
    dir_.emplace();
    QVERIFY(dir_->isValid());
    // Under /tmp, open to every user, so that the other user can reach the folders below.
    QCOMPARE(::chmod(name(dir_->path()).constData(), 0755), 0);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("private")));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("shared")));
}

// The kernel's rule for links in shared folders, which a rename does not heed: a link in
// a sticky folder that everyone may write is followed only when it is the process's
// user's or the folder owner's.
void TestFileSave::plantedLinks_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("toFolder"); // the link names the folder the file is saved into
    QTest::addColumn<bool>("refused");
    QTest::newRow("another user's link in a sticky shared folder")
        << 01777 << 0u << uint(nobody) << false << true;
    QTest::newRow("another user's link to a folder on the way")
        << 01777 << 0u << uint(nobody) << true << true;
    QTest::newRow("own link") << 01777 << 0u << 0u << false << false;
    QTest::newRow("the folder owner's link")
        << 01777 << uint(nobody) << uint(nobody) << false << false;
    QTest::newRow("not sticky") << 0777 << 0u << uint(nobody) << false << false;
    QTest::newRow("sticky, but only its group may write")
        << 01770 << 0u << uint(nobody) << false << false;
}

void TestFileSave::plantedLinks() {
    QFETCH(int, folderMode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, linkOwner);
    QFETCH(bool, toFolder);
    QFETCH(bool, refused);
    const QString target = path(QStringLiteral("private/target.txt"));
    QVERIFY(writeFile(target, "root's own"));
    const QString link = path(QStringLiteral("shared/QXCharSet.txt"));
    QVERIFY(QFile::link(toFolder ? path(QStringLiteral("private")) : target, link));
    QCOMPARE(::lchown(name(link).constData(), linkOwner, linkOwner), 0);
    const QString shared = path(QStringLiteral("shared"));
    QCOMPARE(::chown(name(shared).constData(), folderOwner, folderOwner), 0);
    QCOMPARE(::chmod(name(shared).constData(), static_cast<mode_t>(folderMode)), 0);

    const QString saved = toFolder ? link + QStringLiteral("/target.txt") : link;
    const QString reason = platform::saveFile(saved, "replaced");
    if (refused) {
        // The link is named where it is not the file itself.
        QCOMPARE(reason,
                 QStringLiteral("%1 ist eine symbolische Verknüpfung, die ein anderer "
                                "Benutzer in einem gemeinsamen Ordner angelegt hat; durch "
                                "sie wird nicht geschrieben.")
                     .arg(toFolder ? QStringLiteral("„%1“").arg(link) : QStringLiteral("Das")));
        QCOMPARE(readFile(target), QByteArray("root's own"));
    } else {
        QCOMPARE(reason, QString());
        QCOMPARE(readFile(target), QByteArray("replaced"));
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QDir(path(QStringLiteral("private"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("target.txt")});
}

void TestFileSave::rootKeepsTheOwnerAndMode() {
    const QString file = path(QStringLiteral("private/QXCharSet.txt"));
    QVERIFY(writeFile(file, "old"));
    QCOMPARE(::chown(name(file).constData(), nobody, nobody), 0);
    QCOMPARE(::chmod(name(file).constData(), 0640), 0);
    const ino_t before = inodeOf(file);
    QCOMPARE(platform::saveFile(file, "new"), QString());
    struct stat st {};
    QCOMPARE(::stat(name(file).constData(), &st), 0);
    QCOMPARE(readFile(file), QByteArray("new"));
    QVERIFY(st.st_ino != before); // replaced atomically, not written over
    QCOMPARE(st.st_uid, nobody);
    QCOMPARE(st.st_gid, gid_t(nobody));
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
}

// A folder of mode 0555 leaves a user no room for the temporary file: a file he may write
// is written in place; one he may not, and a new one, are refused with the reason.
void TestFileSave::readOnlyFolderForAUser_data() {
    QTest::addColumn<int>("fileMode"); // -1: no file yet
    QTest::addColumn<QString>("reason");
    QTest::newRow("writable file, longer than the new text") << 0666 << "";
    QTest::newRow("read-only file") << 0444 << "Der Zugriff wurde verweigert.";
    QTest::newRow("no file yet") << -1 << "Der Zugriff wurde verweigert.";
}

void TestFileSave::readOnlyFolderForAUser() {
    QFETCH(int, fileMode);
    QFETCH(QString, reason);
    const QString folder = path(QStringLiteral("shared"));
    const QString file = folder + QStringLiteral("/QXCharSet.txt");
    const QByteArray old(20000, 'o');
    if (fileMode >= 0) {
        QVERIFY(writeFile(file, old));
        QCOMPARE(::chmod(name(file).constData(), static_cast<mode_t>(fileMode)), 0);
    }
    QCOMPARE(::chmod(name(folder).constData(), 0555), 0);
    const ino_t before = inodeOf(file);

    QCOMPARE(saveAsNobody(file, "new text"), reason);
    if (fileMode < 0) {
        QVERIFY(!QFileInfo::exists(file));
    } else if (reason.isEmpty()) {
        QCOMPARE(readFile(file), QByteArray("new text"));
        QCOMPARE(inodeOf(file), before);
        struct stat st {};
        QCOMPARE(::stat(name(file).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(0)); // written in place: still root's file
        QCOMPARE(st.st_mode & 07777, mode_t(fileMode));
    } else {
        QCOMPARE(readFile(file), old);
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), fileMode < 0 ? 0 : 1);
}

// A save that cannot be finished leaves the old file byte for byte, whether it goes
// through a temporary file or, in a read-only folder, over the old bytes; and a
// file-size limit is a reason, not the end of the process, where the signal is ignored.
void TestFileSave::failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("fileSizeLimit"); // bytes; 0: none
    QTest::addColumn<bool>("ignoreSignal");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    const QString tooLarge = QStringLiteral("Die Datei wird zu groß.");
    QTest::newRow("in place, disk full") << true << true << 0 << false << full;
    QTest::newRow("in place, file-size limit") << true << false << 2048 << true << tooLarge;
    QTest::newRow("in place, file-size limit, signal not ignored")
        << true << false << 2048 << false << QStringLiteral("(killed by signal %1)").arg(SIGXFSZ);
    QTest::newRow("atomic, disk full") << false << true << 0 << false << full;
    QTest::newRow("atomic, file-size limit") << false << false << 2048 << true << tooLarge;
}

void TestFileSave::failedSaveKeepsTheOldFile() {
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, full);
    QFETCH(int, fileSizeLimit);
    QFETCH(bool, ignoreSignal);
    QFETCH(QString, reason);
    const QString mountPoint = path(QStringLiteral("shared"));
    SmallFileSystem fs(mountPoint);
    if (!fs.mounted()) {
        QSKIP("cannot mount a small tmpfs here");
    }
    const QString folder = mountPoint + QStringLiteral("/sets");
    QVERIFY(QDir(mountPoint).mkdir(QStringLiteral("sets")));
    const QString file = folder + QStringLiteral("/QXCharSet.txt");
    const QByteArray old("old glyphs\n");
    QVERIFY(writeFile(file, old));
    QCOMPARE(::chown(name(file).constData(), nobody, nobody), 0);
    QCOMPARE(::chown(name(folder).constData(), nobody, nobody), 0);
    if (full) {
        QVERIFY(fs.fill(mountPoint + QStringLiteral("/filler")));
    }
    QCOMPARE(::chmod(name(folder).constData(), readOnlyFolder ? 0555 : 0755), 0);
    const ino_t before = inodeOf(file);

    // Larger than all the room there is, and than the limit.
    QByteArray text;
    while (text.size() < 96 * 1024) {
        text += "QXCharSet 1\n65  # A\n.###..\n#...#.\n";
    }
    const Limit limit{fileSizeLimit > 0 ? rlim_t(fileSizeLimit) : RLIM_INFINITY, ignoreSignal};
    QCOMPARE(saveAsNobody(file, text, limit), reason);
    QCOMPARE(readFile(file), old);
    QCOMPARE(inodeOf(file), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("QXCharSet.txt")});
}

QTEST_GUILESS_MAIN(TestFileSave)
#include "test_file_save.moc"
