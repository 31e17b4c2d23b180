// SPDX-License-Identifier: MIT
// The keys that ask for words in the window.  See request_keys.h.
#include "request_keys.h"

namespace window {

std::optional<readout::Request> requestOfKey(SDL_Scancode code, SDL_Keycode keycap, Modifiers held) {
    if (!held.ctrl || !held.shift || held.grph) {
        return std::nullopt;
    }
    char32_t letter = 0;
    if (keycap >= SDLK_a && keycap <= SDLK_z) {
        letter = static_cast<char32_t>(keycap);
    } else if (keycap >= 0x80 && code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        letter = static_cast<char32_t>('a' + (code - SDL_SCANCODE_A));
    }
    return letter == 0 ? std::nullopt : readout::requestOf(letter);
}

}  // namespace window
