// SPDX-License-Identifier: MIT
// The key that shows and hides the window's guide (guide::WindowGuideKey):
// Ctrl+Shift, Alt not held, with the key whose keycap in the desktop's
// layout is the guide's letter, so that it is that letter on a US, JIS,
// AZERTY or Dvorak keyboard alike; where the layout's keycaps are no Latin
// letters (Russian, Greek), the key at the letter's place on a US keyboard.
// The game never receives it: the PC-98 typed no letter with CTRL and SHIFT
// held.  Pure: no SDL call, only its scancode and key code numbers.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "keymap.h"

namespace window {

bool isGuideKey(SDL_Scancode code, SDL_Keycode keycap, Modifiers held);

}  // namespace window
