#pragma once

#include <QString>

class QObject;
class usrGlimmra;

namespace glimmradbus {

// The service a program registers: its application id, and for a further instance of
// the same program that id with "-PID" appended.
QString serviceName(const QString& program, qint64 pid = 0);

// Puts the program on the session bus: `display` on /Display, and `root` (may be null)
// with its adaptors on /, then the service name. Without a session bus, or when the bus
// refuses, the program runs on as before and nothing is said. Returns the service name
// registered, or empty.
QString publish(const QString& program, usrGlimmra& display, QObject* root);

} // namespace glimmradbus
