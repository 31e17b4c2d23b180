// SPDX-License-Identifier: MIT
// A key of a desktop keyboard, whatever its layout, as the PC-98 key it
// strikes: one rule for every front end that sees both a key's place and its
// keycap (the window, the page).
//
// The scan code is that of the JIS key at the key's place on a Japanese
// 106/109 keyboard.  The character is the one its keycap types on the
// desktop's own layout, SHIFT applied as the JIS keyboard applies it to the
// key that types that character, so that `=` types `=` on a US or AZERTY
// keyboard (and `=` with SHIFT too, as on the JIS keyboard), except where
// the game reads a key by its place: the digit row (whose 1 to 5 and
// ! " # $ % the notebook layouts tell from the function keys' by scan code)
// and the notebook blocks (7 8 9 0, U I O P, J K L ;, M , . /), which the
// game reads by the characters they type with and without SHIFT and under
// the kana lock.  Those keys type the characters of the JIS keys at their
// places, and no other key types one of those characters, so the blocks
// stay where they are on every layout.  Keys only a JIS keyboard has (¥, ろ)
// type their places' characters too.  Under the kana lock a key types the
// kana of its place; with CTRL its control character.
#pragma once

#include <cstdint>

namespace pc98 {

struct DesktopKey {
    std::uint8_t scan = 0;
    std::uint8_t character = 0;
    bool found = false;
    friend bool operator==(const DesktopKey&, const DesktopKey&) = default;
};

// place: the scan code of the JIS key at the key's place, 0 for a key with
// no place on the JIS keyboard (the US ` key, the ISO keyboards' key left
// of Z), which then strikes the JIS key that types its keycap's character;
// keycap: the printable ASCII character the key types on the desktop's
// layout with no modifier held (0 when that is not known, or is a dead key
// or a letter of another script: the place's own character then); state:
// the key-state byte (StateShift, StateCaps, StateKana, StateCtrl).
// Not found for a key with no place whose keycap types none of the
// characters it may.
DesktopKey desktopKeyOf(std::uint8_t place, std::uint8_t keycap, std::uint8_t state);

}  // namespace pc98
