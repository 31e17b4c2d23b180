// SPDX-License-Identifier: MIT
#include "keymap.h"

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"

namespace window {

namespace {

// The character a JIS key types with SHIFT: its own where it has one, else
// the one it types without (the 0 key and SPACE: nothing new).
std::uint8_t shiftedOf(std::uint8_t scan, std::uint8_t plain) {
    for (char32_t c = 0x21; c <= 0x7E; ++c) {
        pc98::JisKey key = pc98::jisKeyOf(c);
        if (key.found && key.shifted && key.scan == scan) return static_cast<std::uint8_t>(c);
    }
    return plain;
}

// The unshifted character at each main key's place on a JIS keyboard; 1 for
// the ろ key, whose PC-98 key (_ with SHIFT) types nothing without it.
char jisPlaceOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return static_cast<char>('a' + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return static_cast<char>('1' + (code - SDL_SCANCODE_1));
    switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '^';
    case SDL_SCANCODE_INTERNATIONAL3: return '\\';  // the ¥ key
    case SDL_SCANCODE_LEFTBRACKET: return '@';
    case SDL_SCANCODE_RIGHTBRACKET: return '[';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return ':';
    case SDL_SCANCODE_BACKSLASH:  // the key left of RETURN: ] on a JIS keyboard
    case SDL_SCANCODE_NONUSHASH: return ']';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    case SDL_SCANCODE_INTERNATIONAL1: return 1;  // ろ
    case SDL_SCANCODE_SPACE: return ' ';
    default: return 0;
    }
}

// The JIS keys the game reads by their places: the digit row's 1 to 0
// (whose 1 to 5 and ! " # $ % the notebook layouts tell from the function
// keys' by scan code) and the notebook blocks' 7 8 9 0, U I O P, J K L ;
// and M , . /, read by the characters they type in every SHIFT and kana
// state.
bool readByPlace(std::uint8_t scan) {
    return (scan >= 0x01 && scan <= 0x0A) || (scan >= 0x16 && scan <= 0x19) || (scan >= 0x23 && scan <= 0x26) ||
           (scan >= 0x2F && scan <= 0x32);
}

// What a main key types without and with SHIFT.
struct Characters {
    std::uint8_t plain, shifted;
};

// The keycap's character when it is one to take: a character of the JIS
// keyboard that none of the keys read by place types, on a key that is not
// itself one of them nor a key only a JIS keyboard has (whose keycaps are
// their places).  Else the characters of the JIS key at the place.
Characters charactersOf(SDL_Scancode code, std::uint8_t placeScan, std::uint8_t placePlain, SDL_Keycode keycap) {
    if (keycap >= 'A' && keycap <= 'Z') keycap = keycap - 'A' + 'a';
    bool jisOnly = code == SDL_SCANCODE_INTERNATIONAL1 || code == SDL_SCANCODE_INTERNATIONAL3;
    if (!jisOnly && !readByPlace(placeScan) && keycap > 0x20 && keycap < 0x7F) {
        pc98::JisKey typing = pc98::jisKeyOf(static_cast<char32_t>(keycap));
        if (typing.found && !readByPlace(typing.scan)) {
            auto c = static_cast<std::uint8_t>(keycap);
            return {c, typing.shifted ? c : shiftedOf(typing.scan, c)};
        }
    }
    return {placePlain, shiftedOf(placeScan, placePlain)};
}

// The numeric pad in the PC-98's order from scan code 0x40: - / 7 8 9 * 4 5
// 6 + 1 2 3 = 0 , .
constexpr SDL_Scancode padKeys[] = {
    SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_7,     SDL_SCANCODE_KP_8,      SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_4,   SDL_SCANCODE_KP_5,     SDL_SCANCODE_KP_6,      SDL_SCANCODE_KP_PLUS,
    SDL_SCANCODE_KP_1,     SDL_SCANCODE_KP_2,      SDL_SCANCODE_KP_3,     SDL_SCANCODE_KP_EQUALS, SDL_SCANCODE_KP_0,
    SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_KP_PERIOD,
};
constexpr const auto& padCharacters = pc98::PadCharacters;

Pc98Key mainKey(SDL_Scancode code, char place, SDL_Keycode keycap, Modifiers held) {
    pc98::JisKey key = place == 1 ? pc98::JisKey {0x33, false, true} : pc98::jisKeyOf(static_cast<char32_t>(place));
    if (!key.found) return {};
    Characters typed = charactersOf(code, key.scan, place == 1 ? 0 : static_cast<std::uint8_t>(place), keycap);
    std::uint8_t character = typed.plain;
    if (held.shift) {
        character = typed.shifted;
    } else if (held.caps && character >= 'a' && character <= 'z') {
        character = static_cast<std::uint8_t>(character - 'a' + 'A');
    }
    if (held.ctrl) {
        std::uint8_t c = character;
        if (c >= 'a' && c <= 'z') return {key.scan, static_cast<std::uint8_t>(c - 'a' + 1), true};
        if (c >= '@' && c <= '_') return {key.scan, static_cast<std::uint8_t>(c - '@'), true};
        if (c == ' ') return {key.scan, 0, true};
        return {key.scan, character, true};
    }
    if (held.kana) {
        if (std::uint8_t kana = pc98::kanaOf(key.scan, held.shift)) return {key.scan, kana, true};
    }
    return {key.scan, character, true};
}

}  // namespace

Pc98Key pc98KeyOf(SDL_Scancode code, SDL_Keycode keycap, Modifiers held) {
    namespace s = pc98::scan;
    switch (code) {
    case SDL_SCANCODE_ESCAPE: return {s::Esc, 0x1B, true};
    case SDL_SCANCODE_TAB: return {s::Tab, 0x09, true};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return {s::Return, 0x0D, true};
    case SDL_SCANCODE_BACKSPACE: return {s::Backspace, 0x08, true};
    case SDL_SCANCODE_UP: return {s::Up, 0, true};
    case SDL_SCANCODE_DOWN: return {s::Down, 0, true};
    case SDL_SCANCODE_LEFT: return {s::Left, 0, true};
    case SDL_SCANCODE_RIGHT: return {s::Right, 0, true};
    case SDL_SCANCODE_HOME: return {s::HomeClr, 0, true};
    case SDL_SCANCODE_END: return {s::Help, 0, true};
    case SDL_SCANCODE_INSERT: return {s::Ins, 0, true};
    case SDL_SCANCODE_DELETE: return {s::Del, 0, true};
    // ROLL UP brings the next page, as Page Down does.
    case SDL_SCANCODE_PAGEUP: return {s::RollDown, 0, true};
    case SDL_SCANCODE_PAGEDOWN: return {s::RollUp, 0, true};
    case SDL_SCANCODE_F11: return {s::Vf1, 0, true};
    default: break;
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
        return {static_cast<std::uint8_t>(s::F1 + (code - SDL_SCANCODE_F1)), 0, true};
    }
    for (int i = 0; i < static_cast<int>(sizeof padKeys / sizeof padKeys[0]); ++i) {
        if (padKeys[i] == code) {
            return {static_cast<std::uint8_t>(s::PadMinus + i), static_cast<std::uint8_t>(padCharacters[i]), true};
        }
    }
    if (char place = jisPlaceOf(code)) return mainKey(code, place, keycap, held);
    return {};
}

std::vector<Pc98Key> keysOfText(const char* utf8, bool kanaLock) {
    std::vector<Pc98Key> keys;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        unsigned char lead = *p++;
        int more = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                 : lead >= 0xF0 && lead <= 0xF4                  ? 3
                                                                 : -1;
        if (more < 0) continue;  // cannot begin a character
        char32_t cp = more == 0 ? lead : lead & (0x3F >> more);
        int i = 0;
        for (; i < more && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3Fu);
        static constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (i < more || cp < least[more] || (cp >= 0xD800 && cp <= 0xDFFF)) continue;  // cut short or overlong
        pc98::TypedKey key = pc98::keyOfText(cp, kanaLock);
        if (key.found) keys.push_back({key.scan, key.character, true});
    }
    return keys;
}

std::uint8_t keyStateOf(Modifiers held) {
    std::uint8_t state = 0;
    if (held.shift) state |= pc98::StateShift;
    if (held.caps) state |= pc98::StateCaps;
    if (held.kana) state |= pc98::StateKana;
    if (held.grph) state |= pc98::StateGrph;
    if (held.ctrl) state |= pc98::StateCtrl;
    return state;
}

}  // namespace window
