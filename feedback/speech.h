// Spoken words.  With a speech driver every word is handed to it; without
// one, most words are written on row 2 as hidden words: in black, then
// erased in the same write, so they pass through the console output without
// staying on the screen.
#pragma once

#include "app/game_types.h"  // SpeechState

// The driver is looked for once, at the first call of this or of speak.
SpeechState detectSpeechDriver();

// Hands a Shift-JIS word to the driver, when there is one.
void speak(const char* text);

// The announcement rule: the word is spoken; without a driver the hidden
// word (a console text that places itself on row 2 and erases itself) is
// written instead.
void announce(const char* word, const char* hiddenWord);
