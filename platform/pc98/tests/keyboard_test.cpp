// SPDX-License-Identifier: MIT
// The PC-98 keyboard model: the 16-entry key buffer, the key numbers of the
// function-key service, its default definitions and what keys type.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc98/keyboard.h"

namespace {

using pc98::Keyboard;

// Everything in the buffer, taken out.
std::vector<std::uint16_t> drain(Keyboard& keyboard) {
    // Reads whole entries, scan code and character, until empty() is true. The loop does not stop
    // on a zero entry, since takeEntry() also gives 0 for an empty buffer.
    std::vector<std::uint16_t> entries;
    while (!keyboard.empty()) {
        entries.push_back(keyboard.takeEntry());
    }
    return entries;
}

// Packs each character as an entry, scan code in the high byte: 0x62 with "\x1bS" gives 0x621B,
// 0x6253. The loop variable is unsigned so that a byte above 0x7F cannot sign-extend over the scan
// code.
std::vector<std::uint16_t> entriesOf(std::uint8_t scan, const std::string& typed) {
    std::vector<std::uint16_t> entries;
    for (unsigned char c : typed) {
        entries.push_back(static_cast<std::uint16_t>(scan << 8 | c));
    }
    return entries;
}

// setDefinition() is given no length, so the NUL that c_str() supplies is what marks the end of
// the text.
void define(Keyboard& keyboard, int keyNumber, const std::string& definition) {
    keyboard.setDefinition(keyNumber, reinterpret_cast<const std::uint8_t*>(definition.c_str()));
}

TEST(Keyboard, BufferHoldsSixteenKeysInOrder) {
    Keyboard keyboard;
    EXPECT_EQ(keyboard.peek(), 0);
    // take() answers -1 when empty, which no character byte equals; peek() and takeEntry() answer
    // 0.
    EXPECT_EQ(keyboard.take(), -1);
    EXPECT_EQ(keyboard.takeEntry(), 0);
    // The sixteen entries run from 0x1D61 to 0x1D70, all different, so a lost or swapped one
    // shows.
    for (int i = 0; i < pc98::KeyBufferEntries; ++i) {
        EXPECT_TRUE(keyboard.push(static_cast<std::uint16_t>(0x1D00 + 'a' + i)));
    }
    EXPECT_FALSE(keyboard.push(0x1C0D));
    EXPECT_EQ(keyboard.count(), 16);
    // peek() leaves the entry in place: take() then returns the low byte of that same entry, and
    // takeEntry() the whole of the next.
    EXPECT_EQ(keyboard.peek(), 0x1D61);
    EXPECT_EQ(keyboard.take(), 'a');
    EXPECT_EQ(keyboard.takeEntry(), 0x1D62);
    // Around the end of the ring and back.
    EXPECT_TRUE(keyboard.push(0x1C0D));
    EXPECT_TRUE(keyboard.push(0x000D));
    // Two keys were taken, so two pushes fit and the third is refused again.
    EXPECT_FALSE(keyboard.push(0x0101));
    std::vector<std::uint16_t> expected;
    // Starts at 2 because 'a' and 'b' are gone; the fourteen left and the two new keys make
    // sixteen.
    for (int i = 2; i < 16; ++i) {
        expected.push_back(static_cast<std::uint16_t>(0x1D00 + 'a' + i));
    }
    expected.push_back(0x1C0D);
    expected.push_back(0x000D);
    EXPECT_EQ(drain(keyboard), expected);
}

TEST(Keyboard, FlushEmptiesTheBuffer) {
    Keyboard keyboard;
    keyboard.press(0x1D, 'a');
    keyboard.press(0x1E, 's');
    keyboard.flush();
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(keyboard.peek(), 0);
    // The first key after a flush must be the one peek() sees, with nothing stale in front of it.
    keyboard.press(0x1F, 'd');
    EXPECT_EQ(keyboard.peek(), 0x1F64);
}

TEST(Keyboard, KeyNumbersOfTheServiceKeys) {
    struct Case {
        std::uint8_t scan;
        bool shift;
        // 0 for a key the service does not number. F1 to F10 (0x62 to 0x6B) are 1 to 10 and SHIFT
        // adds 10; 0x36 to 0x3F are 21 to 30, where SHIFT changes only 0x3E, to 31; 0x52 to 0x56
        // are 32 to 36, or 37 to 41 with SHIFT.
        int keyNumber;
    };
    // clang-format off
    const Case cases[] = {
        {0x62, false, 1},  {0x6B, false, 10}, {0x62, true, 11},  {0x6B, true, 20},  {0x36, false, 21},
        {0x37, false, 22}, {0x38, false, 23}, {0x39, false, 24}, {0x3A, false, 25}, {0x3B, false, 26},
        {0x3C, false, 27}, {0x3D, false, 28}, {0x3E, false, 29}, {0x3F, false, 30}, {0x3E, true, 31},
        {0x3F, true, 30},  {0x3A, true, 25},  {0x52, false, 32}, {0x56, false, 36}, {0x52, true, 37},
        {0x56, true, 41},
        // not service keys
        {0x35, false, 0},  {0x40, false, 0},  {0x51, false, 0},  {0x57, false, 0},  {0x61, false, 0},
        {0x6C, false, 0},  {0x1C, false, 0},  {0x00, true, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The scan code is cast to int because a std::uint8_t would print as a character.
        EXPECT_EQ(Keyboard::functionKeyNumber(c.scan, c.shift), c.keyNumber)
            << "scan " << std::hex << int(c.scan) << (c.shift ? " with SHIFT" : "");
    }
}

TEST(Keyboard, DefaultDefinitionsTypeWhatMsDosGives) {
    struct Case {
        const char* name;
        std::uint8_t scan;
        bool shift;
        // Empty where the key types nothing. Some literals below are split after \x1b because a
        // following E or D would be read as another hex digit.
        std::string typed;
    };
    // clang-format off
    const Case cases[] = {
        {"F1", 0x62, false, "\x1bS"},         {"F6", 0x67, false, "\x1b" "E"},
        {"F10", 0x6B, false, "\x1bZ"},        {"SHIFT+F1", 0x62, true, "dir a:\r"},
        {"SHIFT+F3", 0x64, true, "copy "},    {"SHIFT+F6", 0x67, true, "chkdsk a:\r"},
        {"SHIFT+F10", 0x6B, true, "time\r"},  {"INS", 0x38, false, "\x1bP"},
        {"DEL", 0x39, false, "\x1b" "D"},     {"up", 0x3A, false, "\x0b"},
        {"left", 0x3B, false, "\x08"},        {"right", 0x3C, false, "\x0c"},
        {"down", 0x3D, false, "\x0a"},        {"HOME/CLR", 0x3E, false, "\x1a"},
        {"SHIFT+HOME/CLR", 0x3E, true, "\x1e"}, {"ROLL UP", 0x36, false, ""},
        {"ROLL DOWN", 0x37, false, ""},       {"HELP", 0x3F, false, ""},
        {"VF1", 0x52, false, ""},             {"SHIFT+VF5", 0x56, true, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        Keyboard keyboard;
        // The state has to be set before the press: SHIFT decides which definition the scan code
        // picks. The 0 passed as the character is not typed; the definition is.
        keyboard.setKeyState(c.shift ? pc98::StateShift : 0);
        keyboard.press(c.scan, 0);
        EXPECT_EQ(drain(keyboard), entriesOf(c.scan, c.typed)) << c.name;
    }
}

TEST(Keyboard, DefaultFunctionKeyCarriesItsLabel) {
    Keyboard keyboard;
    std::array<std::uint8_t, pc98::DefinitionBytes> buffer;
    // A byte that getDefinition() failed to write would stay 0xCC and differ from the zeros that
    // pad the expected array.
    buffer.fill(0xCC);
    keyboard.getDefinition(1, buffer.data());
    // 0xFE opens a five-character label, " C1  ", and the text the key types follows it: 0x1B,
    // 'S'.
    const std::array<std::uint8_t, pc98::DefinitionBytes> expected = {0xFE, ' ', 'C', '1', ' ', ' ', 0x1B, 'S'};
    EXPECT_EQ(buffer, expected);
}

TEST(Keyboard, OtherKeysTypeTheirOwnCharacter) {
    Keyboard keyboard;
    keyboard.press(0x1D, 'a');
    // SHIFT and kana do not alter the character handed to press(); the caller has already chosen
    // it.
    keyboard.setKeyState(pc98::StateShift | pc98::StateKana);
    keyboard.press(0x10, 0xC0);  // ﾀ
    keyboard.press(0x4A, '5');   // the pad's 5
    EXPECT_EQ(drain(keyboard), (std::vector<std::uint16_t> {0x1D61, 0x10C0, 0x4A35}));
}

TEST(Keyboard, GameDefinitionsRoundTripAndTakeEffect) {
    // One definition per key number, in the forms the game installs.
    std::vector<std::string> definitions(pc98::FunctionKeys + 1);
    // Label and typed text together: key 1 becomes 0xFE, " F01 ", "1", and key 6 types "!".
    for (int n = 1; n <= 10; ++n) {
        const char number[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
        definitions[n] = std::string("\xFE F") + number + " " + "12345!\"#$%"[n - 1];
    }
    for (int n = 11; n <= 20; ++n) {
        definitions[n] = std::string(1, "1234567890"[n - 11]);
    }
    // Each byte equals its key number, so a press shows which definition was used: up, key 25,
    // types 25.
    for (int n = 21; n <= 41; ++n) {
        definitions[n] = std::string(1, static_cast<char>(n));  // one control byte each
    }
    Keyboard keyboard;
    for (int n = 1; n <= pc98::FunctionKeys; ++n) {
        define(keyboard, n, definitions[n]);
    }
    // Read back only after all are set, so a definition that spilled into its neighbour's would be
    // caught.
    for (int n = 1; n <= pc98::FunctionKeys; ++n) {
        std::array<std::uint8_t, pc98::DefinitionBytes> buffer;
        buffer.fill(0xCC);
        keyboard.getDefinition(n, buffer.data());
        std::array<std::uint8_t, pc98::DefinitionBytes> expected {};
        std::memcpy(expected.data(), definitions[n].data(), definitions[n].size());
        EXPECT_EQ(buffer, expected) << "key " << n;
    }

    struct Press {
        std::uint8_t scan;
        bool shift;
        std::uint8_t typed;
    };
    const Press presses[] = {{0x62, false, '1'}, {0x67, false, '!'}, {0x6B, true, '0'}, {0x3A, false, 25},
                             {0x3E, true, 31},   {0x56, false, 36},  {0x56, true, 41}};
    for (const Press& p : presses) {
        keyboard.setKeyState(p.shift ? pc98::StateShift : 0);
        keyboard.press(p.scan, 0);
        // Exactly one entry is expected, so the label must not be typed: F1 gives 0x6231 alone.
        EXPECT_EQ(drain(keyboard), (std::vector<std::uint16_t> {static_cast<std::uint16_t>(p.scan << 8 | p.typed)}))
            << "scan " << std::hex << int(p.scan);
    }
}

TEST(Keyboard, EmptyDefinitionTypesNothing) {
    // No bytes at all, a full label with nothing after it, and a label that the NUL cuts short.
    const std::string empties[] = {"", "\xFE F01 ",
                                   "\xFE"
                                   "ab"};
    for (const std::string& empty : empties) {
        Keyboard keyboard;
        // Replaces a default that types two characters, so an empty buffer proves the new
        // definition is in force.
        define(keyboard, 1, empty);
        keyboard.press(0x62, 0);
        EXPECT_TRUE(keyboard.empty()) << empty.size();
    }
}

TEST(Keyboard, DefinitionsAreCutToWhatTheServiceHolds) {
    // Sixteen bytes without a NUL: nothing past them may be read.
    std::array<std::uint8_t, 16> longText;
    for (std::size_t i = 0; i < longText.size(); ++i) {
        longText[i] = static_cast<std::uint8_t>('a' + i);
    }
    Keyboard keyboard;
    keyboard.setDefinition(13, longText.data());  // SHIFT+F3: 15 bytes
    keyboard.setDefinition(25, longText.data());  // up: 5 bytes
    std::array<std::uint8_t, pc98::DefinitionBytes> buffer;
    keyboard.getDefinition(13, buffer.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "abcdefghijklmno");
    keyboard.getDefinition(25, buffer.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "abcde");
    // The read of key 13 left 'f' at this index, so the zero must come from the second read.
    EXPECT_EQ(buffer[5], 0);

    keyboard.setKeyState(pc98::StateShift);
    // Scan code 0x64 with SHIFT is key 13, and the cut text is typed whole, since fifteen entries
    // fit the buffer.
    keyboard.press(0x64, 0);
    EXPECT_EQ(drain(keyboard), entriesOf(0x64, "abcdefghijklmno"));
}

TEST(Keyboard, LongDefinitionFillsTheBufferAndStops) {
    Keyboard keyboard;
    for (int i = 0; i < 14; ++i) {
        keyboard.push(0x1D61);
    }
    keyboard.setKeyState(pc98::StateShift);
    keyboard.press(0x62, 0);  // "dir a:\r": only "di" fits
    const auto entries = drain(keyboard);
    // Stops the test on a wrong size, as the indexing below would otherwise run past the end.
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[14], 0x6264);
    EXPECT_EQ(entries[15], 0x6269);
}

TEST(Keyboard, KeyNumbersOutsideTheTableAreIgnored) {
    Keyboard keyboard;
    std::array<std::uint8_t, pc98::DefinitionBytes> buffer;
    buffer.fill(0xCC);
    // 0 and 42 lie just outside the valid numbers 1 to 41.
    for (int n : {0, 42, -1}) {
        keyboard.getDefinition(n, buffer.data());
        define(keyboard, n, "x");
    }
    for (std::uint8_t b : buffer) {
        EXPECT_EQ(b, 0xCC);
    }
    keyboard.press(0x62, 0);
    // F1 still types its default, so none of the stray "x" definitions landed on key 1.
    EXPECT_EQ(drain(keyboard), entriesOf(0x62, "\x1bS"));
}

TEST(Keyboard, ResetBringsTheDefaultsBack) {
    Keyboard keyboard;
    // Key 25 is the up key, whose default is 0x0B; without the reset the press would type 0x07.
    define(keyboard, 25, "\x07");
    keyboard.resetDefinitions();
    keyboard.press(0x3A, 0);
    EXPECT_EQ(drain(keyboard), entriesOf(0x3A, "\x0b"));
}

}  // namespace
