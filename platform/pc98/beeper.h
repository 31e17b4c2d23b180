// SPDX-License-Identifier: MIT
// The PC-98 beeper: timer channel 1 of the 8253 in square-wave mode, fed by a
// 2,457,600 Hz clock.  A frequency becomes a 16-bit counter; the speaker then
// sounds clock / counter, which is what every front end must reproduce.
#pragma once

#include <cstdint>

namespace pc98 {

inline constexpr std::uint32_t BeeperClockHz = 2457600;
inline constexpr std::uint16_t LowestToneCounter = 65535;

// 0, or a frequency whose counter would not fit in 16 bits, gives the lowest
// tone (about 37.5 Hz).
constexpr std::uint16_t beeperCounter(unsigned hertz) {
    if (hertz == 0 || BeeperClockHz / hertz > LowestToneCounter) {
        return LowestToneCounter;
    }
    if (hertz >= BeeperClockHz) {
        return 1;  // as high as the timer goes
    }
    return static_cast<std::uint16_t>(BeeperClockHz / hertz);
}

// What the speaker really sounds for a counter.
constexpr double beeperSoundingHz(std::uint16_t counter) {
    return static_cast<double>(BeeperClockHz) / (counter == 0 ? 65536.0 : counter);
}

}  // namespace pc98
