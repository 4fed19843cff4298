#pragma once

#include "platform/clock.h"

namespace testsupport {

// A clock that stands where the test puts it.
class FakeClock final : public platform::Clock {
public:
    platform::LocalDateTime time;
    platform::LocalDateTime now() const override { return time; }
};

} // namespace testsupport
