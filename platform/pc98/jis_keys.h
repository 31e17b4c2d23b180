// SPDX-License-Identifier: MIT
// The PC-98 JIS keyboard as seen from the characters a front end delivers:
// which main key types a character (and whether SHIFT is down for it), and
// what each main key types in kana mode.
#pragma once

#include <cstdint>

namespace pc98 {

struct JisKey {
    std::uint8_t scan = 0;
    bool shifted = false;
    bool found = false;
};

// The main key that types this ASCII character on the JIS keyboard, with
// SHIFT where the character needs it (letters: upper case means SHIFT).
JisKey jisKeyOf(char32_t character);

// The half-width katakana byte a main key types in kana mode, with or
// without SHIFT; 0 for a key that types no kana.
std::uint8_t kanaOf(std::uint8_t scan, bool shifted);

// The main key that types a half-width katakana byte (0xA1..0xDF) in kana
// mode, with SHIFT where the kana needs it.
JisKey jisKeyOfKana(std::uint8_t kana);

// A character of typed text (Unicode, as a terminal or an input method
// delivers it) as the key of the JIS keyboard that types it: ASCII and the
// forms that stand for it (full-width letters, digits and signs, the
// ideographic space, the yen sign for the backslash, the overline for the
// tilde) as that character's key, half-width katakana as the byte with the
// key that types it in kana mode.  Under the kana lock an ASCII key types
// its kana.  Not found for anything no key of the JIS keyboard types.
struct TypedKey {
    std::uint8_t scan = 0;
    std::uint8_t character = 0;  // ASCII, or a half-width katakana byte
    bool shifted = false;        // SHIFT is down to type it
    bool kanaText = false;       // the text was half-width katakana itself
    bool found = false;
};
TypedKey keyOfText(char32_t character, bool kanaLock);

}  // namespace pc98
