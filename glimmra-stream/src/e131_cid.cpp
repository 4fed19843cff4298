#include "Glimmra/LedPackets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace glimmra::e131 {

namespace {

// A CID file is one line; anything much longer is not one.
constexpr qint64 maxFileBytes = 256;

QUuid readCid(const QString& fileName, bool* exists) {
    QFile file(fileName);
    *exists = file.exists();
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QUuid cid(QString::fromLatin1(file.read(maxFileBytes).trimmed()));
    return cid;
}

QByteArray fileText(const QUuid& cid) {
    return cid.toByteArray(QUuid::WithoutBraces) + '\n';
}

// Makes the file only where there is none yet: the text goes to a file of its own that
// is then linked under the name, which fails if another program was first.
bool createExclusively(const QString& fileName, const QUuid& cid) {
    QTemporaryFile temporary(fileName + QStringLiteral(".XXXXXX"));
    // Nothing secret: readable as a saved file is.
    if (!temporary.open() ||
        !temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::ReadOther) ||
        temporary.write(fileText(cid)) != fileText(cid).size() || !temporary.flush()) {
        return false;
    }
    ::fsync(temporary.handle());
    return ::link(QFile::encodeName(temporary.fileName()).constData(),
                  QFile::encodeName(fileName).constData()) == 0 ||
           errno == EEXIST;
}

} // namespace

QString cidFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/glimmra/e131-cid");
}

QUuid configuredCid() {
    const QString fileName = cidFileName();
    bool exists = false;
    if (const QUuid cid = readCid(fileName, &exists); !cid.isNull()) {
        return cid;
    }
    const QUuid fresh = QUuid::createUuid();
    if (!QDir().mkpath(QFileInfo(fileName).path())) {
        return fresh;
    }
    if (!exists) {
        if (!createExclusively(fileName, fresh)) {
            return fresh;
        }
        // Another program may have made it a moment before: its CID counts.
        const QUuid cid = readCid(fileName, &exists);
        return cid.isNull() ? fresh : cid;
    }
    // There, but not a CID (or not readable): a new one replaces it where it may.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(fileText(fresh)) == fileText(fresh).size()) {
        file.commit();
    }
    return fresh;
}

} // namespace glimmra::e131
