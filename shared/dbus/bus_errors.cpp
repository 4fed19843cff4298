#include "bus_errors.h"

#include <QDBusContext>
#include <QDBusMessage>

namespace glimmradbus {

void replyError(QDBusContext& call, const QString& message, const QString& name) {
    // Outside a bus call (a test calling the object directly) there is nobody to answer.
    if (call.calledFromDBus()) {
        call.sendErrorReply(name, message);
    }
}

void replyFailed(QDBusContext& call, const QString& message) {
    replyError(call, message, QStringLiteral("org.example.glimmra.Error.Failed"));
}

} // namespace glimmradbus
