#include "bus_call.h"

#include <QProcess>
#include <QRegularExpression>

namespace e2e {

namespace {

BusReply gdbus(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("gdbus"), args);
    BusReply reply;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        reply.text = QStringLiteral("gdbus did not answer");
        return reply;
    }
    reply.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    reply.text = QString::fromUtf8(reply.ok ? process.readAllStandardOutput()
                                            : process.readAllStandardError())
                     .trimmed();
    return reply;
}

} // namespace

BusReply busCall(const QString& service, const QString& object, const QString& method,
                 const QStringList& args) {
    return gdbus(QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                             QStringLiteral("--dest"), service, QStringLiteral("--object-path"),
                             object, QStringLiteral("--method"), method}
                 << args);
}

BusReply busProperty(const QString& service, const QString& object, const QString& interface,
                     const QString& property) {
    return busCall(service, object, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                   {interface, property});
}

QStringList busNames() {
    const BusReply reply =
        busCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.ListNames"));
    QStringList names;
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    for (auto it = quoted.globalMatch(reply.text); it.hasNext();) {
        names << it.next().captured(1);
    }
    return names;
}

QList<qint64> replyNumbers(const QString& text) {
    QList<qint64> numbers;
    // "uint32" and the like name a type, not a value.
    QString values = text;
    values.remove(QRegularExpression(QStringLiteral("\\b(u?int(16|32|64)|byte)\\b")));
    static const QRegularExpression number(QStringLiteral("-?\\b\\d+\\b"));
    for (auto it = number.globalMatch(values); it.hasNext();) {
        numbers << it.next().captured(0).toLongLong();
    }
    return numbers;
}

QString replyString(const QString& text) {
    static const QRegularExpression quoted(QStringLiteral("^\\(<?(['\"])(.*)\\1>?,\\)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = quoted.match(text);
    if (!m.hasMatch()) {
        return {};
    }
    QString s = m.captured(2);
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

} // namespace e2e
