// SPDX-License-Identifier: MIT
// The beeper of the web page: the game's stamped tone changes handed to the
// page's audio thread (web_audio.js, beeper_worklet.js).
#pragma once

#include "platform/pc98/machine.h"

namespace web {

// The speaker of the page.  The game's moments are the front end's clock,
// the page's performance.now(), which web_audio.js shares with the audio
// thread.
pc98::Speaker& webSpeaker();

}  // namespace web
