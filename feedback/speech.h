// SPDX-License-Identifier: MIT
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

// Whether a hidden word has a blank in front of the word it stands for.
enum class HiddenBlank { Before, None };

// The hidden form of a word: a console write that puts the cursor on row 2,
// column 1, writes the word in black, goes back to column 1 and erases the
// row, so that the word passes through the console output and the row is
// blank again.  The cursor is left at column 1 of row 2.
void writeHiddenWord(const char* word, HiddenBlank blank = HiddenBlank::Before);

// The announcement rule: the word is spoken; without a driver its hidden
// form, with a blank in front, is written instead.
void announce(const char* word);
