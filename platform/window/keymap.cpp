// SPDX-License-Identifier: MIT
#include "keymap.h"

#include <optional>

#include "platform/pc98/desktop_keyboard.h"
#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"

namespace window {

namespace {

// The main keys: the scan code of the JIS key at each one's place on a
// Japanese 106/109 keyboard (found by the character of its keycap there), 0
// for a main key with no place there (the US ` key, the ISO keyboards' key
// left of Z); nothing for the other keys.
std::optional<std::uint8_t> placeOf(SDL_Scancode code) {
    char jis = 0;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        jis = static_cast<char>('a' + (code - SDL_SCANCODE_A));
    } else if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        jis = static_cast<char>('1' + (code - SDL_SCANCODE_1));
    } else {
        switch (code) {
        case SDL_SCANCODE_0: jis = '0'; break;
        case SDL_SCANCODE_MINUS: jis = '-'; break;
        case SDL_SCANCODE_EQUALS: jis = '^'; break;
        case SDL_SCANCODE_INTERNATIONAL3: jis = '\\'; break;  // the ¥ key
        case SDL_SCANCODE_LEFTBRACKET: jis = '@'; break;
        case SDL_SCANCODE_RIGHTBRACKET: jis = '['; break;
        case SDL_SCANCODE_SEMICOLON: jis = ';'; break;
        case SDL_SCANCODE_APOSTROPHE: jis = ':'; break;
        case SDL_SCANCODE_BACKSLASH:  // the key left of RETURN: ] on a JIS keyboard
        case SDL_SCANCODE_NONUSHASH: jis = ']'; break;
        case SDL_SCANCODE_COMMA: jis = ','; break;
        case SDL_SCANCODE_PERIOD: jis = '.'; break;
        case SDL_SCANCODE_SLASH: jis = '/'; break;
        case SDL_SCANCODE_INTERNATIONAL1: jis = '_'; break;  // ろ, _ with SHIFT
        case SDL_SCANCODE_SPACE: jis = ' '; break;
        case SDL_SCANCODE_GRAVE:
        case SDL_SCANCODE_NONUSBACKSLASH: return 0;
        default: return std::nullopt;
        }
    }
    return pc98::jisKeyOf(static_cast<char32_t>(jis)).scan;
}

// The numeric pad in the PC-98's order from scan code 0x40: - / 7 8 9 * 4 5
// 6 + 1 2 3 = 0 , .
// clang-format off
constexpr SDL_Scancode padKeys[] = {
    SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_7,     SDL_SCANCODE_KP_8,      SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_4,   SDL_SCANCODE_KP_5,     SDL_SCANCODE_KP_6,      SDL_SCANCODE_KP_PLUS,
    SDL_SCANCODE_KP_1,     SDL_SCANCODE_KP_2,      SDL_SCANCODE_KP_3,     SDL_SCANCODE_KP_EQUALS, SDL_SCANCODE_KP_0,
    SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_KP_PERIOD,
};
// clang-format on
constexpr const auto& padCharacters = pc98::PadCharacters;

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
    std::optional<std::uint8_t> place = placeOf(code);
    if (!place) return {};
    // The keycap's character as SDL's key symbol gives it: printable ASCII.
    auto character = static_cast<std::uint8_t>(keycap > 0x20 && keycap < 0x7F ? keycap : 0);
    pc98::DesktopKey key = pc98::desktopKeyOf(*place, character, keyStateOf(held));
    return {key.scan, key.character, key.found};
}

std::vector<Pc98Key> keysOfText(const char* utf8, bool kanaLock) {
    std::vector<Pc98Key> keys;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        unsigned char lead = *p++;
        int more = lead < 0x80                    ? 0
                   : lead >= 0xC2 && lead <= 0xDF ? 1
                   : lead >= 0xE0 && lead <= 0xEF ? 2
                   : lead >= 0xF0 && lead <= 0xF4 ? 3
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
