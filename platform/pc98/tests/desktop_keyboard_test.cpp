// SPDX-License-Identifier: MIT
// A desktop keyboard's keys as PC-98 keys, on a US, a JIS and an AZERTY
// keyboard: the notebook blocks and the digit row on their places in every
// SHIFT and kana state, the other keys on their keycaps.
#include "platform/pc98/desktop_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"
#include "tests/support/case_names.h"

namespace {

using pc98::DesktopKey;

// A layout: the keycaps of the main keys by their places (the scan code of
// the JIS key there), where they differ from the JIS keyboard's unshifted
// characters; 0 for a dead key or a letter no ASCII character is.  The
// JIS keyboard's ¥ and ろ keys are on it alone.
struct Keycap {
    std::uint8_t place;
    std::uint8_t keycap;
};
struct Layout {
    const char* name;
    std::vector<Keycap> keycaps;
};

const Layout us {"US", {{0x0C, '='}, {0x1A, '['}, {0x1B, ']'}, {0x27, '\''}, {0x28, '\\'}}};
const Layout jis {"JIS", {{0x0D, '\\'}, {0x33, '\\'}}};
// As X's fr layout has it: & é " ' ( - è _ ç à ) = over A Z E R T Y.
const Layout azerty {"AZERTY",
                     {{0x01, '&'}, {0x02, 0},   {0x03, '"'}, {0x04, '\''}, {0x05, '('}, {0x06, '-'}, {0x07, 0},
                      {0x08, '_'}, {0x09, 0},   {0x0A, 0},   {0x0B, ')'},  {0x0C, '='}, {0x10, 'a'}, {0x11, 'z'},
                      {0x1A, 0},   {0x1B, '$'}, {0x1D, 'q'}, {0x26, 'm'},  {0x27, 0},   {0x28, '*'}, {0x29, 'w'},
                      {0x2F, ','}, {0x30, ';'}, {0x31, ':'}, {0x32, '!'}}};

std::uint8_t keycapOf(const Layout& layout, std::uint8_t place) {
    for (const Keycap& k : layout.keycaps) {
        if (k.place == place) return k.keycap;
    }
    return static_cast<std::uint8_t>(pc98::jisCharactersOf(place).plain);
}

constexpr std::uint8_t None = 0;
constexpr std::uint8_t Shift = pc98::StateShift;
constexpr std::uint8_t Caps = pc98::StateCaps;
constexpr std::uint8_t Kana = pc98::StateKana;
constexpr std::uint8_t Ctrl = pc98::StateCtrl;

// The keys the game reads by their places, and what the JIS key at each
// types plain, with SHIFT, under the kana lock and with SHIFT there: the
// notebook blocks of rows 2 to 5, and of the digit row the 1 to 5 the
// notebook layouts tell from the function keys by scan code.
struct PlacedKey {
    std::uint8_t place;
    char plain, shifted;
    std::uint8_t kana, kanaShifted;
};
const PlacedKey placed[] = {
    {0x07, '7', '\'', 0xD4, 0xAC}, {0x08, '8', '(', 0xD5, 0xAD}, {0x09, '9', ')', 0xD6, 0xAE},
    {0x0A, '0', '0', 0xDC, 0xA6},  // the 0 key types nothing new with SHIFT
    {0x16, 'u', 'U', 0xC5, 0xC5},  {0x17, 'i', 'I', 0xC6, 0xC6}, {0x18, 'o', 'O', 0xD7, 0xD7},
    {0x19, 'p', 'P', 0xBE, 0xBE},  {0x23, 'j', 'J', 0xCF, 0xCF}, {0x24, 'k', 'K', 0xC9, 0xC9},
    {0x25, 'l', 'L', 0xD8, 0xD8},  {0x26, ';', '+', 0xDA, 0xDA}, {0x2F, 'm', 'M', 0xD3, 0xD3},
    {0x30, ',', '<', 0xC8, 0xA4},  {0x31, '.', '>', 0xD9, 0xA1}, {0x32, '/', '?', 0xD2, 0xA5},
    {0x01, '1', '!', 0xC7, 0xC7},  {0x02, '2', '"', 0xCC, 0xCC}, {0x05, '5', '%', 0xB4, 0xAA},
};

TEST(DesktopKeyboard, KeysReadByPlaceStayThereOnEveryLayout) {
    for (const Layout* layout : {&us, &jis, &azerty}) {
        for (const PlacedKey& k : placed) {
            const std::uint8_t keycap = keycapOf(*layout, k.place);
            const std::pair<std::uint8_t, std::uint8_t> states[] = {
                {None, k.plain}, {Shift, k.shifted}, {Kana, k.kana}, {Kana | Shift, k.kanaShifted}};
            for (auto [state, character] : states) {
                EXPECT_EQ(pc98::desktopKeyOf(k.place, keycap, state), (DesktopKey {k.place, character, true}))
                    << layout->name << " place " << int(k.place) << " state " << int(state);
            }
        }
    }
}

// The other keys, on their keycaps.
struct Case {
    const char* name;
    const Layout* layout;
    std::uint8_t place;
    std::uint8_t state;
    DesktopKey expected;
};

const Case cases[] = {
    // = picks cell 16 of the desktop layout on every keyboard.
    {"US equals types equals", &us, 0x0C, None, {0x0C, '=', true}},
    {"US equals with SHIFT stays equals, as on a JIS keyboard", &us, 0x0C, Shift, {0x0C, '=', true}},
    {"JIS minus with SHIFT types equals", &jis, 0x0B, Shift, {0x0B, '=', true}},
    {"JIS caret types caret", &jis, 0x0C, None, {0x0C, '^', true}},
    {"AZERTY equals types equals", &azerty, 0x0C, None, {0x0C, '=', true}},
    {"US minus with SHIFT types equals as the JIS key does", &us, 0x0B, Shift, {0x0B, '=', true}},
    // Keycaps with SHIFT applied as the JIS keyboard applies it.
    {"US left bracket types it", &us, 0x1A, None, {0x1A, '[', true}},
    {"US left bracket with SHIFT types the brace", &us, 0x1A, Shift, {0x1A, '{', true}},
    {"US backslash types it", &us, 0x28, None, {0x28, '\\', true}},
    {"JIS at sign types it", &jis, 0x1A, None, {0x1A, '@', true}},
    {"JIS colon with SHIFT types the asterisk", &jis, 0x27, Shift, {0x27, '*', true}},
    {"AZERTY asterisk types it, cell 8 of the desktop layout", &azerty, 0x28, None, {0x28, '*', true}},
    {"AZERTY asterisk with SHIFT stays the asterisk", &azerty, 0x28, Shift, {0x28, '*', true}},
    // A keycap whose character a key read by place types: the place's.
    {"US apostrophe is the 7 key's: its place's colon", &us, 0x27, None, {0x27, ':', true}},
    {"US apostrophe with SHIFT: its place's asterisk", &us, 0x27, Shift, {0x27, '*', true}},
    {"AZERTY parenthesis is the 9 key's: its place's minus", &azerty, 0x0B, None, {0x0B, '-', true}},
    {"AZERTY dollar is the 4 key's: its place's bracket", &azerty, 0x1B, None, {0x1B, '[', true}},
    // No keycap known (a dead key, a letter of another script): the place's.
    {"AZERTY u grave: its place's colon", &azerty, 0x27, None, {0x27, ':', true}},
    {"AZERTY dead key with SHIFT: its place's tilde", &azerty, 0x1A, Shift, {0x1A, '~', true}},
    // Letters, CAPS and CTRL.
    {"AZERTY A types a (slides right)", &azerty, 0x10, None, {0x10, 'a', true}},
    {"AZERTY A with SHIFT types A", &azerty, 0x10, Shift, {0x10, 'A', true}},
    {"AZERTY A with CAPS types A", &azerty, 0x10, Caps, {0x10, 'A', true}},
    {"AZERTY A with CAPS and SHIFT types a", &azerty, 0x10, Caps | Shift, {0x10, 'a', true}},
    {"AZERTY A with CTRL is CTRL A", &azerty, 0x10, Ctrl, {0x10, 0x01, true}},
    {"AZERTY W types w", &azerty, 0x29, None, {0x29, 'w', true}},
    {"CTRL with the at sign is 0", &jis, 0x1A, Ctrl, {0x1A, 0x00, true}},
    {"CTRL with SPACE is 0", &us, 0x34, Ctrl, {0x34, 0x00, true}},
    {"SHIFT with SPACE is a space", &us, 0x34, Shift, {0x34, ' ', true}},
    // The kana are those of the key's place.
    {"kana at a keycap's key are its place's", &azerty, 0x10, Kana, {0x10, 0xC0, true}},
    {"kana with SHIFT at a keycap's key", &us, 0x0C, Kana | Shift, {0x0C, 0xCD, true}},
    {"CTRL goes before the kana lock", &us, 0x1D, Kana | Ctrl, {0x1D, 0x01, true}},
    // Keys only a JIS keyboard has are their places, whatever SDL or the
    // browser call their keycaps.
    {"JIS yen key types the backslash", &jis, 0x0D, None, {0x0D, '\\', true}},
    {"JIS yen key with SHIFT types the bar", &jis, 0x0D, Shift, {0x0D, '|', true}},
    {"JIS ro key types nothing without SHIFT", &jis, 0x33, None, {0x33, 0, true}},
    {"JIS ro key with SHIFT types the underscore", &jis, 0x33, Shift, {0x33, '_', true}},
    {"JIS ro key under the kana lock", &jis, 0x33, Kana, {0x33, 0xDB, true}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Keycaps : public testing::TestWithParam<Case> {};

TEST_P(Keycaps, TypeTheirCharactersAtTheirPlaces) {
    const Case& c = GetParam();
    EXPECT_EQ(pc98::desktopKeyOf(c.place, keycapOf(*c.layout, c.place), c.state), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Keycaps, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.name); });

// A key with no place on the JIS keyboard strikes the JIS key that types its
// keycap's character, unless a key read by place types that one; with no
// keycap known it strikes nothing.
struct Placeless {
    const char* name;
    std::uint8_t keycap;
    std::uint8_t state;
    DesktopKey expected;
};

const Placeless placeless[] = {
    {"US grave accent: the JIS key that types it", '`', None, {0x0C, '`', true}},
    {"US grave accent under the kana lock: that key's kana", '`', Kana, {0x0C, 0xCD, true}},
    {"a letter: its JIS key", 'q', Shift, {0x10, 'Q', true}},
    {"the ISO key's less-than is the comma key's: nothing", '<', None, {}},
    {"a digit is the digit row's: nothing", '7', None, {}},
    {"no keycap: nothing", 0, None, {}},
};

void PrintTo(const Placeless& c, std::ostream* os) { *os << c.name; }

class PlacelessKeys : public testing::TestWithParam<Placeless> {};

TEST_P(PlacelessKeys, StrikeTheirKeycapsJisKey) {
    const Placeless& c = GetParam();
    EXPECT_EQ(pc98::desktopKeyOf(0, c.keycap, c.state), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlacelessKeys, testing::ValuesIn(placeless),
                         [](const testing::TestParamInfo<Placeless>& info) {
                             return gametest::caseName(info.param.name);
                         });

}  // namespace
