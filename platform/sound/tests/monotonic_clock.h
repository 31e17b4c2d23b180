// SPDX-License-Identifier: MIT
// The program's clock as a terminal reads it (CLOCK_MONOTONIC), for the
// sound tests and benchmarks that drive the SDL speaker without a front end.
#pragma once

#include <time.h>

#include <cstdint>

#include "platform/pc98/machine.h"

namespace soundtest {

class MonotonicClock final : public pc98::Clock {
public:
    std::uint64_t monotonicUs() override {
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<std::uint64_t>(t.tv_sec) * 1000000 + static_cast<std::uint64_t>(t.tv_nsec) / 1000;
    }
};

}  // namespace soundtest
