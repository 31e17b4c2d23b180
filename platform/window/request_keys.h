// SPDX-License-Identifier: MIT
// The keys that ask for words in the window (platform/readout.h): Ctrl+Shift
// with a request's letter, Alt not held.  The letter is the one on the key's
// keycap in the desktop's layout (SDL's key symbol), so that B is B on an
// AZERTY keyboard too; where the layout's symbol is no Latin letter (a
// Russian or Greek layout), the letter of the key's place on a US keyboard.
// Such a key asks for the words and never reaches the game, whose keys the
// PC-98 never struck with CTRL and SHIFT to type a letter.
// Pure: no SDL call, only its scancode and key code numbers.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <optional>

#include "keymap.h"
#include "platform/readout.h"

namespace window {

std::optional<readout::Request> requestOfKey(SDL_Scancode code, SDL_Keycode keycap, Modifiers held);

}  // namespace window
