// The beeper of the web page: the game's stamped tone changes handed to the
// page's audio thread (web_audio.js, beeper_worklet.js).
#pragma once

#include "platform/pc98/machine.h"

namespace web {

// The speaker of the page, its moments read on programClock (the front
// end's clock, which the game's tone changes are stamped on).
pc98::Speaker& webSpeaker(pc98::Clock& programClock);

}  // namespace web
