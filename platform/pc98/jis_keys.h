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

}  // namespace pc98
