// SPDX-License-Identifier: MIT
// The virtual clock of the hosts that run the game inside a test (the
// headless back end, the scripted terminal): microseconds that pass only
// when the host lets them, never backwards, so that half an hour of play
// takes milliseconds and every run goes the same way.
#pragma once

#include <cstdint>

namespace headless {

class VirtualClock {
public:
    explicit VirtualClock(std::uint64_t startUs = 0) : startUs_(startUs), nowUs_(startUs) {}

    // The machine's monotonic clock, as the game reads it.
    std::uint64_t nowUs() const { return nowUs_; }
    std::uint64_t startUs() const { return startUs_; }
    std::uint64_t elapsedUs() const { return nowUs_ - startUs_; }

    // On to this moment; a moment already past leaves the clock as it is.
    void advanceTo(std::uint64_t us) {
        if (us > nowUs_) nowUs_ = us;
    }

    // On to limitUs, stopping at each moment that falls due on the way:
    // nextDue() gives the next one (0 for at once, UINT64_MAX for none), and
    // fire() takes it once the clock stands there.
    template <class NextDue, class Fire>
    void runUntil(std::uint64_t limitUs, NextDue nextDue, Fire fire) {
        for (std::uint64_t due = nextDue(); due != UINT64_MAX && due <= limitUs; due = nextDue()) {
            advanceTo(due);
            fire();
        }
        advanceTo(limitUs);
    }

private:
    std::uint64_t startUs_;
    std::uint64_t nowUs_;
};

}  // namespace headless
