#pragma once

#include <QString>

class QDBusContext;

namespace glimmradbus {

// Answers the call under way with an error of `name` and the German `message`; the
// method's own return value is then dropped.
void replyError(QDBusContext& call, const QString& message,
                const QString& name = QStringLiteral("org.example.glimmra.Error.InvalidArgument"));

// The same for a call that fails for another reason than its arguments.
void replyFailed(QDBusContext& call, const QString& message);

} // namespace glimmradbus
