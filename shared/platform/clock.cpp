#include "clock.h"

#include <QDateTime>

namespace platform {

LocalDateTime SystemClock::now() const {
    const QDateTime dt = QDateTime::currentDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

static QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

QString dateText(const LocalDateTime& t) {
    return twoDigits(t.day) + u'.' + twoDigits(t.month) + u'.' +
           QString::number(t.year).rightJustified(4, u'0');
}

QString timeText(const LocalDateTime& t) {
    return twoDigits(t.hour) + u':' + twoDigits(t.minute) + u':' + twoDigits(t.second);
}

} // namespace platform
