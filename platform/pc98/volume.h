// SPDX-License-Identifier: MIT
// The beeper's volume setting (ZOMO_VOLUME), 0 to 100.
#pragma once

namespace pc98 {

inline constexpr int DefaultVolume = 50;

// The beeper's RMS level, in sample units, for a volume setting: the default
// (50, and also no setting or one that is not a whole number) gives -20 dBFS,
// as loud as a speech server's words; the level scales with the number, 0 is
// silent and more than 100 counts as 100.
double beeperLevel(const char* setting);

}  // namespace pc98
