#include "registry.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

void MemoryRegistry::set(const QString& key, const QString& name, RegistryValue v) {
    keys_[key.toLower()][name.toLower()] = std::move(v);
}

void MemoryRegistry::setString(const QString& key, const QString& name, const QString& text) {
    set(key, name, {regString, text.toUtf8() + QByteArray(1, '\0')});
}

bool MemoryRegistry::keyExists(const QString& key) const {
    return keys_.contains(key.toLower());
}

std::optional<RegistryValue> MemoryRegistry::value(const QString& key, const QString& name) const {
    const auto k = keys_.constFind(key.toLower());
    if (k == keys_.constEnd()) {
        return std::nullopt;
    }
    const auto v = k->constFind(name.toLower());
    if (v == k->constEnd()) {
        return std::nullopt;
    }
    return *v;
}

bool SystemLauncher::fileExists(const QString& path) const {
    return QFileInfo(path).isFile();
}

bool SystemLauncher::start(const QString& commandLine) {
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty()) {
        return false;
    }
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

} // namespace platform
