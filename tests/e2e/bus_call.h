#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace e2e {

// One call with gdbus on the session bus the test runs in.
struct BusReply {
    bool ok = false;
    // gdbus's answer in GVariant text, or its error message.
    QString text;
};

// Calls `method` (interface.Method) of `object` at `service`, the arguments in gdbus's
// GVariant text.
BusReply busCall(const QString& service, const QString& object, const QString& method,
                 const QStringList& args = {});
// A property of an object, through org.freedesktop.DBus.Properties.Get.
BusReply busProperty(const QString& service, const QString& object, const QString& interface,
                     const QString& property);
// The names registered on the bus.
QStringList busNames();
// The numbers of a reply such as "([uint32 1, 2],)" or "(<14>,)", in order.
QList<qint64> replyNumbers(const QString& text);
// The string of a reply such as "(<'text'>,)", with gdbus's escapes undone.
QString replyString(const QString& text);

} // namespace e2e
