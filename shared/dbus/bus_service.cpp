#include "bus_service.h"

#include "display_object.h"
#include <Glimmra/usrGlimmra.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>

namespace glimmradbus {

namespace {

// A bus to talk to: one named in the environment, or the user's bus socket. Without
// either, connecting would make libdbus start a bus of its own for the X display,
// which would outlive the program.
bool sessionBusExpected() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

} // namespace

QString serviceName(const QString& program, qint64 pid) {
    QString name = QStringLiteral("org.example.glimmra.") + program;
    if (pid > 0) {
        name += QLatin1Char('-') + QString::number(pid);
    }
    return name;
}

QString publish(const QString& program, usrGlimmra& display, QObject* root) {
    if (!sessionBusExpected()) {
        return {};
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        return {};
    }
    auto* displayObject = new DisplayObject(display, &display);
    if (!bus.registerObject(QStringLiteral("/Display"), displayObject,
                            QDBusConnection::ExportAdaptors)) {
        delete displayObject;
        return {};
    }
    if (root) {
        bus.registerObject(QStringLiteral("/"), root, QDBusConnection::ExportAdaptors);
    }
    // The first instance takes the plain name; a later one never queues for it, so
    // that each instance stays reachable under a name of its own.
    for (const qint64 pid : {qint64(0), QCoreApplication::applicationPid()}) {
        const QString name = serviceName(program, pid);
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            return name;
        }
    }
    return {};
}

} // namespace glimmradbus
