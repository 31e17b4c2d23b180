// SPDX-License-Identifier: MIT
// The host keyboard as the PC-98 keyboard, in the window.  A key strikes the
// PC-98 key at its place (SDL's scancode: its position on the keyboard,
// whatever the desktop's layout or NumLock say), so the numeric pad is the
// pad and the main keys give the scan codes of the keys at their places on
// a Japanese 106/109 keyboard.  A main key types the character on its
// keycap in the desktop's layout (SDL's key symbol), so that `=` types `=`
// on any keyboard, SHIFT applied as the JIS keyboard applies it to the key
// that types that character.  The game reads some keys by their places
// through the characters they type: the notebook layouts' blocks (7 8 9 0,
// U I O P, J K L ;, M , . /, in every SHIFT and kana state) and the digit
// row (told from the function keys by scan code).  Those keys type the
// characters of the JIS keys at their places, and no other key types one
// of their characters, so the blocks stay where they are on every layout.
// The kana are those of the key's place, as on a JIS kana keyboard.
// Pure: no SDL call, only its scancode and key code numbers.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <vector>

namespace window {

// What is held or locked when the key comes.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool grph = false;  // Alt
    bool kana = false;  // the kana lock
    bool caps = false;
};

struct Pc98Key {
    std::uint8_t scan = 0;
    std::uint8_t character = 0;
    bool found = false;
    friend bool operator==(const Pc98Key&, const Pc98Key&) = default;
};

// The PC-98 key a scancode strikes, and the character it types under the
// modifiers, the key's keycap being the desktop layout's key symbol for it
// (SDL's SDL_GetKeyFromScancode, what a key event carries; only the main
// keys read it).  The function and editing keys type 0: the keyboard's
// function-key table gives them their characters.  Not found for the
// modifier keys themselves, the window's own keys, and keys the PC-98 has not.
Pc98Key pc98KeyOf(SDL_Scancode code, SDL_Keycode keycap, Modifiers held);

// Text an input method typed (UTF-8, as SDL's text events carry it) as the
// PC-98 keys that type it, one for each character a JIS key types (the same
// conversion as the terminal's: full-width letters, digits and signs as
// ASCII, half-width katakana with their kana-mode keys, ASCII keys as their
// kana under the kana lock); anything else, and broken UTF-8, is dropped.
std::vector<Pc98Key> keysOfText(const char* utf8, bool kanaLock);

// The key-state byte of the modifiers.
std::uint8_t keyStateOf(Modifiers held);

// The window's own keys, never seen by the game.
inline constexpr SDL_Scancode FullScreenKey = SDL_SCANCODE_PAUSE;
inline constexpr SDL_Scancode KanaLockKey = SDL_SCANCODE_F12;

}  // namespace window
