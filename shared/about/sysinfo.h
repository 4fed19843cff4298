#pragma once

#include "platform/registry.h"

#include <QString>
#include <optional>

namespace about {

inline const QString sysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString sysInfoLocationKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString sysInfoUnavailable =
    QStringLiteral("Systeminformationen sind momentan nicht verfügbar");

// One registry value as text: strings as they stand, 32-bit numbers in decimal.
std::optional<QString> readRegistryText(const platform::Registry& registry, const QString& key,
                                        const QString& name);

// Looks up the system-information tool and starts it. False when none could be
// started; the caller then shows sysInfoUnavailable.
bool startSysInfo(const platform::Registry& registry, platform::Launcher& launcher);

} // namespace about
