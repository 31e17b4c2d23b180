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

// One key press and what it should strike. The keycap is left out because the test passes an
// unknown key symbol for every row, so these expectations rest on the scancode and the modifiers
// alone.
struct Case {
    const char* name;
    SDL_Scancode code;
    Modifiers held;
    // Given as scan code, character, found. A character of 0 with found true is a key that strikes
    // but types nothing, as the arrow {s::Down, 0, true}; a bare {} is a key that strikes nothing
    // on the PC-98 at all, as F13.
    Pc98Key expected;
};

// Keys whose keycap is not read: any key symbol will do.
constexpr SDL_Keycode NoKeycap = SDLK_UNKNOWN;

// These constants fill Modifiers by position: shift, ctrl, grph, kana, caps. All five values are
// plain true or false, so reordering the struct's fields would still compile and would quietly
// turn one modifier into another here.
constexpr Modifiers none {};
constexpr Modifiers shift {true, false, false, false, false};
// With CTRL a letter is expected as its control code: C, the third letter, gives 0x03, while SPACE
// gives 0.
constexpr Modifiers ctrl {false, true, false, false, false};
constexpr Modifiers kana {false, false, false, true, false};
// Both at once pick the second kana of a key: the 3 key is 0xB1 under kana alone and 0xA7 with
// SHIFT added.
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
    {"the key right of @ is the left bracket", SDL_SCANCODE_RIGHTBRACKET, none, {0x1B, '[', true}},
    {"the key right of 0 is minus", SDL_SCANCODE_MINUS, none, {0x0B, '-', true}},
    {"the key right of minus is the caret", SDL_SCANCODE_EQUALS, none, {0x0C, '^', true}},
    {"the key left of RETURN is the right bracket", SDL_SCANCODE_BACKSLASH, none, {0x28, ']', true}},
    {"the key right of M is the comma", SDL_SCANCODE_COMMA, none, {0x30, ',', true}},
    {"the key right of the comma is the full stop", SDL_SCANCODE_PERIOD, none, {0x31, '.', true}},
    {"the key right of the full stop is the slash", SDL_SCANCODE_SLASH, none, {0x32, '/', true}},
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Empty, since the cases share no state. Each table has a fixture of its own because a fixture is
// tied to one parameter type.
class KeyMap : public testing::TestWithParam<Case> {};

TEST_P(KeyMap, StrikesThePc98Key) {
    const Case& c = GetParam();
    // SDLK_UNKNOWN is no printable character, so the answer has to come from the key's place: the
    // 2 key with SHIFT gives scan 0x02 and the JIS sign '"', whatever the desktop's layout.
    Pc98Key got = window::pc98KeyOf(c.code, NoKeycap, c.held);
    // The fields are compared one by one so that a failure tells which of them differs. For a key
    // that is not found, the scan and character must match those of an empty Pc98Key too.
    EXPECT_EQ(got.found, c.expected.found);
    EXPECT_EQ(got.scan, c.expected.scan);
    EXPECT_EQ(got.character, c.expected.character);
}

// GoogleTest takes only letters, digits and underscores in a case's name, and no name twice in a
// suite. The names in the table are sentences with spaces and signs, so they go through caseName
// first.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMap, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.name); });

// The key symbol SDL gives a main key reaches the desktop keyboard's rule
// (its layouts' tables are its own tests) as the keycap's character, where
// it is printable ASCII; the scancode as its place.
struct KeycapCase {
    const char* name;
    SDL_Scancode code;
    // Decides the character only where it is printable ASCII and the rule accepts it. 0xF9 and
    // SDLK_UNKNOWN fall back to the place, and so does 'm' on the semicolon's key, which still
    // types ';'.
    SDL_Keycode keycap;
    Modifiers held;
    // The scan code and the character can come from different sources: '=' on the EQUALS key keeps
    // that place's scan 0x0C but types '=', where the same key without a keycap types '^'.
    Pc98Key expected;
};

// clang-format off
const KeycapCase keycapCases[] = {
    {"US equals types equals, cell 16 of the desktop layout", SDL_SCANCODE_EQUALS, '=', none, {0x0C, '=', true}},
    {"US equals with SHIFT stays equals", SDL_SCANCODE_EQUALS, '=', shift, {0x0C, '=', true}},
    {"AZERTY A types a at the Q key's place", SDL_SCANCODE_Q, 'a', none, {0x10, 'a', true}},
    {"AZERTY M at the semicolon's place keeps its place's", SDL_SCANCODE_SEMICOLON, 'm', none, {0x26, ';', true}},
    {"a keysym beyond ASCII (u grave) is no keycap: the place's", SDL_SCANCODE_APOSTROPHE, 0xF9, none,
     {0x27, ':', true}},
    {"a dead key's unknown keysym: the place's", SDL_SCANCODE_LEFTBRACKET, SDLK_UNKNOWN, shift, {0x1A, '~', true}},
    {"the JIS ro key whatever its keysym", SDL_SCANCODE_INTERNATIONAL1, '\\', none, {0x33, 0, true}},
    {"US grave accent has no JIS place: the JIS key that types it", SDL_SCANCODE_GRAVE, '`', none,
     {0x0C, '`', true}},
    {"the ISO key's less-than is the comma key's character: nothing", SDL_SCANCODE_NONUSBACKSLASH, '<', none, {}},
    {"the key left of RETURN on an ISO keyboard is the JIS right bracket's place", SDL_SCANCODE_NONUSHASH, '*',
     none, {0x28, '*', true}},
};
// clang-format on

void PrintTo(const KeycapCase& c, std::ostream* os) { *os << c.name; }

class Keycaps : public testing::TestWithParam<KeycapCase> {};

TEST_P(Keycaps, ReachTheDesktopKeyboardsRule) {
    const KeycapCase& c = GetParam();
    // Compared whole, so a right character with the wrong scan code fails as well.
    EXPECT_EQ(window::pc98KeyOf(c.code, c.keycap, c.held), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keysyms, Keycaps, testing::ValuesIn(keycapCases),
                         [](const testing::TestParamInfo<KeycapCase>& info) {
                             return gametest::caseName(info.param.name);
                         });

// Each modifier is tried alone, to show that it sets its own bit and no other.
TEST(KeyState, EachModifierItsBit) {
    EXPECT_EQ(window::keyStateOf(none), 0);
    EXPECT_EQ(window::keyStateOf(shift), pc98::StateShift);
    EXPECT_EQ(window::keyStateOf(ctrl), pc98::StateCtrl);
    // Built in place, by the same field order, as no key case above needs GRPH.
    EXPECT_EQ(window::keyStateOf(Modifiers {false, false, true, false, false}), pc98::StateGrph);
    // Two held together must give both bits joined, which an answer stopping at the first modifier
    // found would not.
    EXPECT_EQ(window::keyStateOf(kanaShift), pc98::StateKana | pc98::StateShift);
    EXPECT_EQ(window::keyStateOf(caps), pc98::StateCaps);
}

// Text from an input method: the keys a JIS keyboard types it with, as a
// terminal's text arrives.
struct TextCase {
    const char* name;
    // May be malformed on purpose. The bytes C1 81 would decode to 0x41, 'A', if overlong forms
    // were let through. In the stray byte's case the literal is split after \x80, or the digit 1
    // would be read as part of the escape.
    const char* utf8;
    // Changes what a letter types, not which key is struck: full-width a is scan 0x1D both ways,
    // with 'a' when unlocked and the kana 0xC1 when locked.
    bool kanaLock;
    // In the order of the text, with no entry for a character that no key types, so it may be
    // shorter than the text or empty. No SHIFT is listed: a small kana is one entry whose
    // character is already the shifted one.
    std::vector<Pc98Key> expected;
};

// clang-format off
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
// clang-format on

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextKeys : public testing::TestWithParam<TextCase> {};

TEST_P(TextKeys, TypedOnTheJisKeys) {
    const TextCase& c = GetParam();
    // Comparing the vectors checks number and order too, so a dropped character that left an empty
    // key behind would fail.
    EXPECT_EQ(window::keysOfText(c.utf8, c.kanaLock), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Text, TextKeys, testing::ValuesIn(textCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return gametest::caseName(info.param.name);
                         });

}  // namespace
