// SPDX-License-Identifier: MIT
// What the sound device's callback has seen, for the benchmark and the tests
// of the SDL back end.  The game never reads it.
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

struct DeviceStats {
    bool open = false;            // a device (or the dummy driver) is playing
    bool sleeping = false;        // the callback sleeps: the beeper is idle
    std::uint64_t callbacks = 0;  // device callbacks so far
    std::int64_t leadSamples = 0;
    std::uint64_t lateStarts = 0;   // tunes that started late as a whole
    std::uint64_t lateChanges = 0;  // changes that lengthened the note before them
    // For every tune that started from silence: how far behind the clock,
    // in samples, its first sample was placed in the device's buffer.
    std::vector<std::int64_t> startLagSamples;
    // Microseconds spent rendering each buffer that held sound.
    std::vector<std::uint32_t> renderUs;
};

// A copy of the present figures; the lists are kept for the last few
// thousand tunes and buffers.
DeviceStats deviceStats();

}  // namespace sound
