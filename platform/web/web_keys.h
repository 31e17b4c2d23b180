// SPDX-License-Identifier: MIT
// A key of the page's main keyboard as the PC-98 key it strikes: the scan
// code of the JIS key at its place, and the character its keycap types.
#pragma once

#include <cstdint>

namespace web {

struct StruckKey {
    std::uint8_t scan = 0;
    std::uint8_t character = 0;
};

// placeCharacter: a character the JIS key at the key's place types (the
// page knows each place, KeyboardEvent.code, by the JIS keycap there);
// keycap: the printable ASCII character the key typed on the desktop's own
// layout (KeyboardEvent.key), 0 for another; state: the key-state byte.
//
// The scan code is always the place's.  The character is the keycap's
// without SHIFT, so `=` types `=` wherever the desktop's layout has it; with
// SHIFT (or CAPS) the JIS key's own, so a key keeps its place in every
// shift state (SHIFT+7 types ' as on the JIS keyboard, whatever the keycap
// shows); under the kana lock its JIS kana; with CTRL the keycap's control
// character.  Not found (scan 0, character 0) for a character no JIS key
// types.
StruckKey mainKey(std::uint8_t placeCharacter, std::uint8_t keycap, std::uint8_t state);

}  // namespace web
