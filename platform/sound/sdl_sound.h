// SPDX-License-Identifier: MIT
// The beeper on the host's sound device, through SDL2's audio.
#pragma once

#include "platform/pc98/machine.h"

namespace sound {

// The speaker of the program, its moments read on programClock (the front
// end's clock, which the game's tone changes are stamped on).  One for the
// process.
pc98::Speaker& sdlSpeaker(pc98::Clock& programClock);

}  // namespace sound
