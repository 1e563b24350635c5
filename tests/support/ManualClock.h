#pragma once

#include "practice/Clock.h"

namespace fm::test {

// A clock the test moves by hand.
class ManualClock final : public Clock {
public:
    double seconds = 1000.0;
    double now() override { return seconds; }
};

} // namespace fm::test
