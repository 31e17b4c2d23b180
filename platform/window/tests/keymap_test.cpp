// SPDX-License-Identifier: MIT
#include "keymap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/pc98/keyboard.h"
#include "tests/support/case_names.h"

namespace {

using window::Modifiers;
using window::Pc98Key;

struct Case {
    const char* name;
    SDL_Scancode code;
    Modifiers held;
    Pc98Key expected;
};

// Keys whose keycap is not read: any key symbol will do.
constexpr SDL_Keycode NoKeycap = SDLK_UNKNOWN;

constexpr Modifiers none {};
constexpr Modifiers shift {true, false, false, false, false};
constexpr Modifiers ctrl {false, true, false, false, false};
constexpr Modifiers kana {false, false, false, true, false};
constexpr Modifiers kanaShift {true, false, false, true, false};
constexpr Modifiers caps {false, false, false, false, true};

namespace s = pc98::scan;

// Every kind of key, and each modifier where it changes what a key types.
const Case cases[] = {
    {"letter", SDL_SCANCODE_A, none, {0x1D, 'a', true}},
    {"letter with SHIFT", SDL_SCANCODE_A, shift, {0x1D, 'A', true}},
    {"letter with CAPS", SDL_SCANCODE_Q, caps, {0x10, 'Q', true}},
    {"letter with CTRL", SDL_SCANCODE_C, ctrl, {0x2B, 0x03, true}},
    {"digit", SDL_SCANCODE_1, none, {0x01, '1', true}},
    {"digit with SHIFT types the JIS sign", SDL_SCANCODE_2, shift, {0x02, '"', true}},
    {"0 with SHIFT types nothing new", SDL_SCANCODE_0, shift, {0x0A, '0', true}},
    {"the key right of L is ;", SDL_SCANCODE_SEMICOLON, none, {0x26, ';', true}},
    {"the next one is :", SDL_SCANCODE_APOSTROPHE, none, {0x27, ':', true}},
    {": with SHIFT is *", SDL_SCANCODE_APOSTROPHE, shift, {0x27, '*', true}},
    {"the key right of P is @", SDL_SCANCODE_LEFTBRACKET, none, {0x1A, '@', true}},
    {"the ¥ key", SDL_SCANCODE_INTERNATIONAL3, none, {0x0D, '\\', true}},
    {"the ろ key with SHIFT is _", SDL_SCANCODE_INTERNATIONAL1, shift, {0x33, '_', true}},
    {"SPACE", SDL_SCANCODE_SPACE, none, {s::Space, ' ', true}},
    {"SHIFT+SPACE is still a space", SDL_SCANCODE_SPACE, shift, {s::Space, ' ', true}},
    {"CTRL+SPACE", SDL_SCANCODE_SPACE, ctrl, {s::Space, 0, true}},
    {"kana", SDL_SCANCODE_3, kana, {0x03, 0xB1, true}},
    {"kana with SHIFT", SDL_SCANCODE_3, kanaShift, {0x03, 0xA7, true}},
    {"the ろ key in kana", SDL_SCANCODE_INTERNATIONAL1, kana, {0x33, 0xDB, true}},
    {"pad 7", SDL_SCANCODE_KP_7, none, {0x42, '7', true}},
    {"pad 1 with SHIFT is still the pad", SDL_SCANCODE_KP_1, shift, {0x4A, '1', true}},
    {"pad 0", SDL_SCANCODE_KP_0, none, {0x4E, '0', true}},
    {"pad minus", SDL_SCANCODE_KP_MINUS, none, {s::PadMinus, '-', true}},
    {"pad period", SDL_SCANCODE_KP_PERIOD, none, {0x50, '.', true}},
    {"pad Enter", SDL_SCANCODE_KP_ENTER, none, {s::Return, 0x0D, true}},
    {"Enter", SDL_SCANCODE_RETURN, none, {s::Return, 0x0D, true}},
    {"Esc", SDL_SCANCODE_ESCAPE, none, {s::Esc, 0x1B, true}},
    {"Tab", SDL_SCANCODE_TAB, none, {s::Tab, 0x09, true}},
    {"Backspace", SDL_SCANCODE_BACKSPACE, none, {s::Backspace, 0x08, true}},
    {"arrow", SDL_SCANCODE_DOWN, none, {s::Down, 0, true}},
    {"Home", SDL_SCANCODE_HOME, none, {s::HomeClr, 0, true}},
    {"End", SDL_SCANCODE_END, none, {s::Help, 0, true}},
    {"Page Up", SDL_SCANCODE_PAGEUP, none, {s::RollDown, 0, true}},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, none, {s::RollUp, 0, true}},
    {"F1", SDL_SCANCODE_F1, none, {s::F1, 0, true}},
    {"F10 with SHIFT", SDL_SCANCODE_F10, shift, {0x6B, 0, true}},
    {"F11", SDL_SCANCODE_F11, none, {s::Vf1, 0, true}},
    {"a modifier alone", SDL_SCANCODE_LCTRL, ctrl, {}},
    {"the kana lock key", SDL_SCANCODE_F12, none, {}},
    {"the full-screen key", SDL_SCANCODE_PAUSE, none, {}},
    {"a key the PC-98 has not", SDL_SCANCODE_F13, none, {}},
    {"the pad's comma", SDL_SCANCODE_KP_COMMA, none, {0x4F, ',', true}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KeyMap : public testing::TestWithParam<Case> {};

TEST_P(KeyMap, StrikesThePc98Key) {
    const Case& c = GetParam();
    Pc98Key got = window::pc98KeyOf(c.code, NoKeycap, c.held);
    EXPECT_EQ(got.found, c.expected.found);
    EXPECT_EQ(got.scan, c.expected.scan);
    EXPECT_EQ(got.character, c.expected.character);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyMap, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.name); });

// The key symbols SDL gives the main keys on three desktop layouts (as
// seen under X with setxkbmap us, jp and fr), where they differ from the
// keys' places on a JIS keyboard.
struct Keycap {
    SDL_Scancode code;
    SDL_Keycode keycap;
};
struct Layout {
    const char* name;
    std::vector<Keycap> keycaps;
};

const Layout us {"US",
                 {{SDL_SCANCODE_EQUALS, '='}, {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_LEFTBRACKET, '['},
                  {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_BACKSLASH, '\\'}, {SDL_SCANCODE_GRAVE, '`'}}};
const Layout jis {"JIS",
                  {{SDL_SCANCODE_EQUALS, '^'}, {SDL_SCANCODE_APOSTROPHE, ':'}, {SDL_SCANCODE_LEFTBRACKET, '@'},
                   {SDL_SCANCODE_RIGHTBRACKET, '['}, {SDL_SCANCODE_BACKSLASH, ']'},
                   {SDL_SCANCODE_INTERNATIONAL1, '\\'}, {SDL_SCANCODE_INTERNATIONAL3, '\\'}}};
const Layout azerty {"AZERTY",
                     {{SDL_SCANCODE_Q, 'a'}, {SDL_SCANCODE_W, 'z'}, {SDL_SCANCODE_A, 'q'}, {SDL_SCANCODE_Z, 'w'},
                      {SDL_SCANCODE_SEMICOLON, 'm'}, {SDL_SCANCODE_M, ','}, {SDL_SCANCODE_COMMA, ';'},
                      {SDL_SCANCODE_PERIOD, ':'}, {SDL_SCANCODE_SLASH, '!'}, {SDL_SCANCODE_MINUS, ')'},
                      {SDL_SCANCODE_EQUALS, '='}, {SDL_SCANCODE_APOSTROPHE, 0xF9 /* ù */},
                      {SDL_SCANCODE_LEFTBRACKET, SDLK_UNKNOWN /* a dead key */}, {SDL_SCANCODE_RIGHTBRACKET, '$'},
                      {SDL_SCANCODE_BACKSLASH, '*'}}};

// The key symbol of a key on a layout: as listed, else what SDL gives on all
// three (a letter or digit key its own, the others their US symbol).
SDL_Keycode keycapOf(const Layout& layout, SDL_Scancode code) {
    for (const Keycap& k : layout.keycaps) {
        if (k.code == code) return k.keycap;
    }
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'a' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    case SDL_SCANCODE_SPACE: return ' ';
    default: return SDLK_UNKNOWN;
    }
}

// The notebook layouts' blocks are read by the characters their keys type
// on the JIS keyboard, with and without SHIFT: on every layout the keys at
// those places type them, whatever their keycaps say.
TEST(NotebookBlocks, StayAtTheirPlacesOnEveryLayoutWithAndWithoutShift) {
    struct BlockKey {
        SDL_Scancode code;
        std::uint8_t scan;
        char plain, shifted;  // on the JIS keyboard
    } block[] = {
        {SDL_SCANCODE_7, 0x07, '7', '\''}, {SDL_SCANCODE_8, 0x08, '8', '('}, {SDL_SCANCODE_9, 0x09, '9', ')'},
        {SDL_SCANCODE_0, 0x0A, '0', '0'},  // the 0 key types nothing new with SHIFT
        {SDL_SCANCODE_U, 0x16, 'u', 'U'}, {SDL_SCANCODE_I, 0x17, 'i', 'I'}, {SDL_SCANCODE_O, 0x18, 'o', 'O'},
        {SDL_SCANCODE_P, 0x19, 'p', 'P'}, {SDL_SCANCODE_J, 0x23, 'j', 'J'}, {SDL_SCANCODE_K, 0x24, 'k', 'K'},
        {SDL_SCANCODE_L, 0x25, 'l', 'L'}, {SDL_SCANCODE_SEMICOLON, 0x26, ';', '+'},
        {SDL_SCANCODE_M, 0x2F, 'm', 'M'}, {SDL_SCANCODE_COMMA, 0x30, ',', '<'},
        {SDL_SCANCODE_PERIOD, 0x31, '.', '>'}, {SDL_SCANCODE_SLASH, 0x32, '/', '?'},
        // The digit row's 1 to 5, told from the function keys by scan code.
        {SDL_SCANCODE_2, 0x02, '2', '"'}, {SDL_SCANCODE_5, 0x05, '5', '%'},
    };
    for (const Layout* layout : {&us, &jis, &azerty}) {
        for (const BlockKey& k : block) {
            for (bool shifted : {false, true}) {
                Pc98Key got = window::pc98KeyOf(k.code, keycapOf(*layout, k.code), shifted ? shift : none);
                Pc98Key want {k.scan, static_cast<std::uint8_t>(shifted ? k.shifted : k.plain), true};
                EXPECT_EQ(got, want) << layout->name << " key " << k.plain
                                     << (shifted ? " with SHIFT" : "");
            }
        }
    }
}

// The other main keys type their keycaps' characters, at their places'
// scan codes.
struct KeycapCase {
    const char* name;
    const Layout* layout;
    SDL_Scancode code;
    Modifiers held;
    Pc98Key expected;
};

const KeycapCase keycapCases[] = {
    {"US equals types equals, cell 16 of the desktop layout", &us, SDL_SCANCODE_EQUALS, none, {0x0C, '=', true}},
    {"US equals with SHIFT stays equals, as on a JIS keyboard", &us, SDL_SCANCODE_EQUALS, shift, {0x0C, '=', true}},
    {"JIS caret types caret", &jis, SDL_SCANCODE_EQUALS, none, {0x0C, '^', true}},
    {"JIS minus with SHIFT types equals", &jis, SDL_SCANCODE_MINUS, shift, {0x0B, '=', true}},
    {"US minus with SHIFT types equals as the JIS key does", &us, SDL_SCANCODE_MINUS, shift, {0x0B, '=', true}},
    {"AZERTY equals types equals", &azerty, SDL_SCANCODE_EQUALS, none, {0x0C, '=', true}},
    {"US left bracket types it", &us, SDL_SCANCODE_LEFTBRACKET, none, {0x1A, '[', true}},
    {"US left bracket with SHIFT types the brace", &us, SDL_SCANCODE_LEFTBRACKET, shift, {0x1A, '{', true}},
    {"JIS at sign types it", &jis, SDL_SCANCODE_LEFTBRACKET, none, {0x1A, '@', true}},
    {"JIS colon with SHIFT types the asterisk", &jis, SDL_SCANCODE_APOSTROPHE, shift, {0x27, '*', true}},
    {"US apostrophe is the 7 key's: its place's colon instead", &us, SDL_SCANCODE_APOSTROPHE, none, {0x27, ':', true}},
    {"US apostrophe with SHIFT: its place's asterisk", &us, SDL_SCANCODE_APOSTROPHE, shift, {0x27, '*', true}},
    {"US backslash types it", &us, SDL_SCANCODE_BACKSLASH, none, {0x28, '\\', true}},
    {"JIS right bracket types it", &jis, SDL_SCANCODE_BACKSLASH, none, {0x28, ']', true}},
    {"JIS ro key is its place", &jis, SDL_SCANCODE_INTERNATIONAL1, none, {0x33, 0, true}},
    {"JIS ro key with SHIFT types the underscore", &jis, SDL_SCANCODE_INTERNATIONAL1, shift, {0x33, '_', true}},
    {"JIS yen key types the backslash", &jis, SDL_SCANCODE_INTERNATIONAL3, none, {0x0D, '\\', true}},
    {"US grave accent has no PC-98 key at its place", &us, SDL_SCANCODE_GRAVE, none, {}},
    {"AZERTY A types a (slides right)", &azerty, SDL_SCANCODE_Q, none, {0x10, 'a', true}},
    {"AZERTY A with SHIFT types A", &azerty, SDL_SCANCODE_Q, shift, {0x10, 'A', true}},
    {"AZERTY A with CAPS types A", &azerty, SDL_SCANCODE_Q, caps, {0x10, 'A', true}},
    {"AZERTY A with CTRL is CTRL A", &azerty, SDL_SCANCODE_Q, ctrl, {0x10, 0x01, true}},
    {"AZERTY Q types q", &azerty, SDL_SCANCODE_A, none, {0x1D, 'q', true}},
    {"AZERTY W types w", &azerty, SDL_SCANCODE_Z, none, {0x29, 'w', true}},
    {"AZERTY asterisk types it, cell 8 of the desktop layout", &azerty, SDL_SCANCODE_BACKSLASH, none,
     {0x28, '*', true}},
    {"AZERTY parenthesis is the 9 key's: its place's minus", &azerty, SDL_SCANCODE_MINUS, none, {0x0B, '-', true}},
    {"AZERTY dollar is the 4 key's: its place's bracket", &azerty, SDL_SCANCODE_RIGHTBRACKET, none, {0x1B, '[', true}},
    {"AZERTY u grave, which no JIS key types: its place's colon", &azerty, SDL_SCANCODE_APOSTROPHE, none,
     {0x27, ':', true}},
    {"AZERTY dead key: its place's at sign", &azerty, SDL_SCANCODE_LEFTBRACKET, none, {0x1A, '@', true}},
    {"kana are those of the key's place", &azerty, SDL_SCANCODE_Q, kana, {0x10, 0xC0, true}},
    {"kana with SHIFT at a keycap's key", &us, SDL_SCANCODE_EQUALS, kanaShift, {0x0C, 0xCD, true}},
};

void PrintTo(const KeycapCase& c, std::ostream* os) { *os << c.name; }

class Keycaps : public testing::TestWithParam<KeycapCase> {};

TEST_P(Keycaps, TypeTheirCharactersAtTheirPlaces) {
    const KeycapCase& c = GetParam();
    EXPECT_EQ(window::pc98KeyOf(c.code, keycapOf(*c.layout, c.code), c.held), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Keycaps, testing::ValuesIn(keycapCases),
                         [](const testing::TestParamInfo<KeycapCase>& info) {
                             return gametest::caseName(info.param.name);
                         });

TEST(KeyState, EachModifierItsBit) {
    EXPECT_EQ(window::keyStateOf(none), 0);
    EXPECT_EQ(window::keyStateOf(shift), pc98::StateShift);
    EXPECT_EQ(window::keyStateOf(ctrl), pc98::StateCtrl);
    EXPECT_EQ(window::keyStateOf(Modifiers {false, false, true, false, false}), pc98::StateGrph);
    EXPECT_EQ(window::keyStateOf(kanaShift), pc98::StateKana | pc98::StateShift);
    EXPECT_EQ(window::keyStateOf(caps), pc98::StateCaps);
}

// Text from an input method: the keys a JIS keyboard types it with, as a
// terminal's text arrives.
struct TextCase {
    const char* name;
    const char* utf8;
    bool kanaLock;
    std::vector<Pc98Key> expected;
};

const TextCase textCases[] = {
    {"full-width digits are the main keys' digits", "１２３", false,
     {{0x01, '1', true}, {0x02, '2', true}, {0x03, '3', true}}},
    {"full-width letters and signs", "Ｎａ＂", false, {{0x2E, 'N', true}, {0x1D, 'a', true}, {0x02, '"', true}}},
    {"the ideographic space is SPACE", "\u3000", false, {{s::Space, ' ', true}}},
    {"the yen sign is the backslash's key", "¥", false, {{0x0D, '\\', true}}},
    {"half-width katakana with their kana keys", "ﾑｽﾒ", false, {{0x28, 0xD1, true}, {0x13, 0xBD, true}, {0x32, 0xD2, true}}},
    {"a small kana is its key with SHIFT", "ｧ", false, {{0x03, 0xA7, true}}},
    {"the voiced mark", "ﾞ", false, {{0x1A, 0xDE, true}}},
    {"under the kana lock a letter types its kana", "ａ", true, {{0x1D, 0xC1, true}}},
    {"half-width katakana are the same under the kana lock", "ｱ", true, {{0x03, 0xB1, true}}},
    {"no JIS key types full-width kana or kanji", "アイ娘", false, {}},
    {"what no key types is dropped between what one does", "１あ２", false, {{0x01, '1', true}, {0x02, '2', true}}},
    {"a character cut short is dropped, the whole one before it kept", "\xEF\xBC\xA0\xEF\xBC", false,
     {{0x1A, '@', true}}},
    {"a stray continuation byte is dropped", "\x80" "1", false, {{0x01, '1', true}}},
    {"an overlong form is no character", "\xC1\x81", false, {}},
    {"nothing", "", false, {}},
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextKeys : public testing::TestWithParam<TextCase> {};

TEST_P(TextKeys, TypedOnTheJisKeys) {
    const TextCase& c = GetParam();
    EXPECT_EQ(window::keysOfText(c.utf8, c.kanaLock), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Text, TextKeys, testing::ValuesIn(textCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return gametest::caseName(info.param.name); });

}  // namespace
