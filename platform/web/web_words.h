// SPDX-License-Identifier: MIT
// The page's speech driver: the game's words and the platform's (the words
// asked for, the fuller words) into the page's live region, which the
// user's screen reader reads, and to the browser's own voice (words.js
// chooses which, never both).  In the language the page's switch chooses
// (Japanese or English), with the fuller words when the page's setting asks
// for them; both are asked of the page each time, so a switch counts from
// the next word on.  What is handed over between two of the game's waits
// goes out as one message when the game is about to wait.
#pragma once

#include "platform/pc98/machine.h"

namespace web {

pc98::SpeechDriver& webSpeech();

}  // namespace web
