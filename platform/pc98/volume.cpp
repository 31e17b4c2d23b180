// SPDX-License-Identifier: MIT
#include "volume.h"

#include <cerrno>
#include <cstdlib>

#include "square_wave.h"

namespace pc98 {

// Scales the default RMS level by the parsed number over 50, so 100 doubles it.
double beeperLevel(const char* setting) {
    long volume = DefaultVolume;
    // Without the emptiness test, strtol would turn an empty setting into an accepted 0, silencing
    // the beeper.
    if (setting != nullptr && *setting != '\0') {
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(setting, &end, 10);
        if (errno == 0 && *end == '\0' && value >= 0) {
            volume = value > 100 ? 100 : value;
        }
    }
    return SquareWave::DefaultRmsLevel * static_cast<double>(volume) / DefaultVolume;
}

}  // namespace pc98
