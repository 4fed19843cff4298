#pragma once

#include <QString>

namespace platform {

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The source of the local date and time, injectable so tests can stand at any moment.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

// "01.03.2006" and "09:05:03", built from the numbers and never from the locale.
QString dateText(const LocalDateTime& t);
QString timeText(const LocalDateTime& t);

} // namespace platform
