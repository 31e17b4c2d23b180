// SPDX-License-Identifier: MIT
// The window's guide key.  See guide_key.h.
#include "guide_key.h"

#include "platform/guide/guide.h"

namespace window {

bool isGuideKey(SDL_Scancode code, SDL_Keycode keycap, Modifiers held) {
    if (!held.ctrl || !held.shift || held.grph) return false;
    const int letter = guide::WindowGuideLetter - 'A';
    if (keycap >= SDLK_a && keycap <= SDLK_z) return keycap == SDLK_a + letter;
    return code == SDL_SCANCODE_A + letter;
}

}  // namespace window
