#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace platform {

inline constexpr int regString = 1;
inline constexpr int regDword = 4;

// A value as a query returns it: strings with their terminating zero, numbers
// as their bytes, lowest first.
struct RegistryValue {
    int type = regString;
    QByteArray data;
};

// Values under the machine-wide root. Linux has no registry, so the system one finds nothing.
class Registry {
public:
    virtual ~Registry() = default;
    virtual bool keyExists(const QString& key) const = 0;
    virtual std::optional<RegistryValue> value(const QString& key, const QString& name) const = 0;
};

class SystemRegistry final : public Registry {
public:
    bool keyExists(const QString&) const override { return false; }
    std::optional<RegistryValue> value(const QString&, const QString&) const override {
        return std::nullopt;
    }
};

class MemoryRegistry final : public Registry {
public:
    void set(const QString& key, const QString& name, RegistryValue v);
    void setString(const QString& key, const QString& name, const QString& text);
    bool keyExists(const QString& key) const override;
    std::optional<RegistryValue> value(const QString& key, const QString& name) const override;

private:
    QMap<QString, QMap<QString, RegistryValue>> keys_;
};

// Starting another program, and the file test that goes with it.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool fileExists(const QString& path) const = 0;
    // Runs a command line; false when it cannot be started.
    virtual bool start(const QString& commandLine) = 0;
};

class SystemLauncher final : public Launcher {
public:
    bool fileExists(const QString& path) const override;
    bool start(const QString& commandLine) override;
};

} // namespace platform
