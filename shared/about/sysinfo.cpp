#include "sysinfo.h"

#include <QDir>

namespace about {

namespace {
constexpr qsizetype bufferChars = 1024;
}

std::optional<QString> readRegistryText(const platform::Registry& registry, const QString& key,
                                        const QString& name) {
    if (!registry.keyExists(key)) {
        return std::nullopt;
    }
    const std::optional<platform::RegistryValue> value = registry.value(key, name);
    if (!value || value->data.size() > bufferChars) {
        return std::nullopt;
    }
    if (value->type == platform::regDword) {
        // The bytes form a little-endian number; its decimal text is the result.
        quint32 number = 0;
        for (qsizetype i = std::min<qsizetype>(value->data.size(), 4) - 1; i >= 0; --i) {
            number = (number << 8) | static_cast<unsigned char>(value->data[i]);
        }
        return QString::number(number);
    }
    QByteArray data = value->data;
    if (data.endsWith('\0')) {
        data.chop(1);
    }
    return QString::fromUtf8(data);
}

bool startSysInfo(const platform::Registry& registry, platform::Launcher& launcher) {
    if (const auto command = readRegistryText(registry, sysInfoKey, QStringLiteral("PATH"))) {
        return launcher.start(*command);
    }
    if (const auto folder =
            readRegistryText(registry, sysInfoLocationKey, QStringLiteral("MSINFO"))) {
        const QString path = QDir(*folder).filePath(QStringLiteral("MSINFO32.EXE"));
        if (launcher.fileExists(path)) {
            // The path is one program, not a command line to be split.
            return launcher.start(QStringLiteral("\"%1\"").arg(path));
        }
    }
    return false;
}

} // namespace about
