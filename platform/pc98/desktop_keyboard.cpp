// SPDX-License-Identifier: MIT
// A desktop keyboard's key as the PC-98 key it strikes.  See
// desktop_keyboard.h.
#include "platform/pc98/desktop_keyboard.h"

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"

namespace pc98 {

namespace {

// The JIS keys the game reads by their places: the digit row's 1 to 0 and
// the notebook blocks' 7 8 9 0, U I O P, J K L ; and M , . /.
bool readByPlace(std::uint8_t scan) {
    return (scan >= 0x01 && scan <= 0x0A) || (scan >= 0x16 && scan <= 0x19) || (scan >= 0x23 && scan <= 0x26) ||
           (scan >= 0x2F && scan <= 0x32);
}

// The keys only a JIS keyboard has at these places (¥, ろ): their keycaps
// are their places.
bool jisOnly(std::uint8_t scan) { return scan == 0x0D || scan == 0x33; }

bool isLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What a key types without and with SHIFT, and the scan code it strikes.
struct Typed {
    std::uint8_t scan = 0;
    std::uint8_t plain = 0;
    std::uint8_t shifted = 0;
    bool found = false;
};

// The keycap's characters when they are ones to take: a character of the
// JIS keyboard that none of the keys read by place types, with SHIFT what
// the JIS key that types it types with SHIFT (itself where it is a SHIFT
// character already).
Typed ofKeycap(std::uint8_t keycap) {
    if (keycap >= 'A' && keycap <= 'Z') keycap = static_cast<std::uint8_t>(keycap - 'A' + 'a');
    if (keycap <= 0x20 || keycap >= 0x7F) return {};
    JisKey typing = jisKeyOf(keycap);
    if (!typing.found || readByPlace(typing.scan)) return {};
    char shifted = typing.shifted ? static_cast<char>(keycap) : jisCharactersOf(typing.scan).shifted;
    return Typed {typing.scan, keycap, static_cast<std::uint8_t>(shifted != 0 ? shifted : keycap), true};
}

// The characters of the JIS key at the place.
Typed ofPlace(std::uint8_t place) {
    JisCharacters own = jisCharactersOf(place);
    if (!own.found) return {};
    auto plain = static_cast<std::uint8_t>(own.plain);
    return Typed {place, plain, static_cast<std::uint8_t>(own.shifted != 0 ? own.shifted : plain), true};
}

}  // namespace

DesktopKey desktopKeyOf(std::uint8_t place, std::uint8_t keycap, std::uint8_t state) {
    Typed typed;
    if (place == 0 || (!readByPlace(place) && !jisOnly(place))) typed = ofKeycap(keycap);
    if (typed.found && place != 0) {
        typed.scan = place;
    } else if (!typed.found && place != 0) {
        typed = ofPlace(place);
    }
    if (!typed.found) return {};

    const bool shift = (state & StateShift) != 0;
    std::uint8_t c = shift ? typed.shifted : typed.plain;
    // The letters follow SHIFT and CAPS: either one for the capital.
    if ((state & StateCaps) != 0 && isLetter(c)) c ^= 0x20;
    if ((state & StateCtrl) != 0) {
        if (c >= 'a' && c <= 'z') return {typed.scan, static_cast<std::uint8_t>(c - 'a' + 1), true};
        if (c >= '@' && c <= '_') return {typed.scan, static_cast<std::uint8_t>(c - '@'), true};
        if (c == ' ') return {typed.scan, 0, true};
        return {typed.scan, c, true};
    }
    if ((state & StateKana) != 0) {
        if (std::uint8_t kana = kanaOf(typed.scan, shift)) return {typed.scan, kana, true};
    }
    return {typed.scan, c, true};
}

}  // namespace pc98
