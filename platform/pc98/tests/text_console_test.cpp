// SPDX-License-Identifier: MIT
// The PC-98 text screen model: cursor, escape sequences, attributes, wide
// characters, wrapping and scrolling, saved screens and hidden words.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc98/screen_dump.h"
#include "platform/pc98/text_console.h"
#include "platform/sjis_literal.h"

namespace {

using pc98::Cell;
using pc98::CellPart;
using pc98::TextConsole;

// Attributed write, the way the game prints in its own colours. Pointer and length are passed on,
// so a std::string holding a zero byte would arrive whole.
void text(TextConsole& screen, std::string_view bytes) { screen.writeText(bytes.data(), bytes.size()); }
// Console write, the way that obeys escape sequences. A const char* argument becomes a view that
// ends at its first zero byte, so the sequences in the case tables must not contain one.
void console(TextConsole& screen, std::string_view bytes) { screen.writeConsole(bytes.data(), bytes.size()); }

// What a person sees on one row (1-based), trailing blanks trimmed.
std::string line(const TextConsole& screen, int row) {
    // The dump is UTF-8, where a kanji takes three bytes but two columns, so offsets into the
    // result are not screen columns. Tests that care about a column ask cell() or column()
    // instead.
    const std::string all = pc98::dumpText(screen);
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) {
        // Skips row - 1 newlines. The row must exist in the dump: past the last newline find gives
        // npos, and adding 1 wraps to 0, back to the first row.
        start = all.find('\n', start) + 1;
    }
    // If no newline follows, npos - start is still larger than what is left, and substr cuts it
    // down to the rest of the dump.
    return all.substr(start, all.find('\n', start) - start);
}

std::string attributeLine(const TextConsole& screen, int row) {
    // The attribute dump has one character per cell and is not trimmed, so a row's place can be
    // calculated. Row 2 starts at 1 * (80 + 1) = 81, the extra one being the newline.
    return pc98::dumpAttributes(screen).substr(static_cast<std::size_t>(row - 1) * (pc98::Columns + 1), pc98::Columns);
}

// Every wide character has both halves, next to each other, with one code.
testing::AssertionResult noOrphanHalves(const TextConsole& screen) {
    for (int row = 1; row <= pc98::Rows; ++row) {
        for (int column = 1; column <= pc98::Columns; ++column) {
            const Cell& c = screen.cell(column, row);
            if (c.part == CellPart::WideLeft) {
                const Cell& right = screen.cell(column + 1, row);
                // Comparing the codes too catches a left half of one character that ended up
                // beside the right half of another, which the part values alone would pass as a
                // pair.
                if (column == pc98::Columns || right.part != CellPart::WideRight || right.code != c.code) {
                    return testing::AssertionFailure() << "left half alone at " << column << "," << row;
                }
            } else if (c.part == CellPart::WideRight) {
                const Cell& left = screen.cell(column - 1, row);
                if (column == 1 || left.part != CellPart::WideLeft || left.code != c.code) {
                    return testing::AssertionFailure() << "right half alone at " << column << "," << row;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

// Colour index 2 in the top three bits and the visible bit: 2 << 5 is 0x40, plus 0x01 makes 0x41,
// the value that codes 17 and 31 give in the table below.
constexpr std::uint8_t Red = 2 << 5 | pc98::AttrVisible;

// ---- cursor movement -----------------------------------------------------------

struct CursorCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits; a space or a dash would be refused by GoogleTest.
    const char* name;
    // Columns and rows count from 1, here and throughout these tests, and the column comes first
    // although the H sequence gives the row first.
    int startColumn, startRow;
    const char* bytes;  // console write
    int column, row;
};

// Its name in test listings and failures.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorMove : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorMove, LandsWhereThePc98ConsolePutsIt) {
    const CursorCase& c = GetParam();
    TextConsole screen;
    screen.moveCursor(c.startColumn, c.startRow);
    // The ESC = form takes the row and then the column as single bytes, each 31 above its value:
    // in "\x1b=%(" the % is 37, so row 6, and the ( is 40, so column 9.
    console(screen, c.bytes);
    EXPECT_EQ(screen.column(), c.column);
    EXPECT_EQ(screen.row(), c.row);
    // The dump must equal that of a fresh console, so a sequence that moves the cursor correctly
    // but leaks one of its bytes on to the screen fails too.
    EXPECT_EQ(pc98::dumpText(screen), pc98::dumpText(TextConsole())) << "a cursor move prints nothing";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, CursorMove,
    testing::Values(
        CursorCase {"RowAndColumn", 10, 10, "\x1b[3;60H", 60, 3},
        CursorCase {"LastRow", 10, 10, "\x1b[25;1H", 1, 25},
        CursorCase {"FFinal", 10, 10, "\x1b[5;60f", 60, 5},
        CursorCase {"NoParametersHome", 10, 10, "\x1b[H", 1, 1},
        CursorCase {"ZeroCountsAsOne", 10, 10, "\x1b[0;0H", 1, 1},
        CursorCase {"RowOnly", 10, 10, "\x1b[7H", 1, 7},
        CursorCase {"ColumnOnly", 10, 10, "\x1b[;7H", 7, 1},
        CursorCase {"ClampedToScreen", 10, 10, "\x1b[99;200H", 80, 25},
        CursorCase {"HugeNumberClamped", 10, 10, "\x1b[99999999999999999999;3H", 3, 25},
        CursorCase {"UpDefault", 40, 12, "\x1b[A", 40, 11},
        CursorCase {"UpZeroIsOne", 40, 12, "\x1b[0A", 40, 11},
        CursorCase {"DownThree", 40, 12, "\x1b[3B", 40, 15},
        CursorCase {"RightTwelve", 40, 12, "\x1b[12C", 52, 12},
        CursorCase {"LeftThirtySix", 40, 12, "\x1b[36D", 4, 12},
        CursorCase {"UpStopsAtTop", 40, 12, "\x1b[50A", 40, 1},
        CursorCase {"DownStopsAtBottom", 40, 12, "\x1b[50B", 40, 25},
        CursorCase {"RightStopsAtEdge", 40, 12, "\x1b[99C", 80, 12},
        CursorCase {"LeftStopsAtEdge", 40, 12, "\x1b[99D", 1, 12},
        CursorCase {"DownAtBottomDoesNotScroll", 40, 25, "\x1b[1B", 40, 25},
        CursorCase {"SaveAndRestore", 40, 12, "\x1b[s\x1b[3;3H\x1b[u", 40, 12},
        CursorCase {"EqualsRowColumn", 40, 12, "\x1b=%(", 9, 6},
        CursorCase {"CarriageReturn", 40, 12, "\r", 1, 12},
        CursorCase {"LineFeedKeepsColumn", 40, 12, "\n", 40, 13},
        CursorCase {"BackspaceMovesLeft", 40, 12, "\b", 39, 12},
        CursorCase {"BackspaceStopsAtColumnOne", 1, 12, "\b", 1, 12},
        CursorCase {"TabFromColumnOne", 1, 12, "\t", 9, 12},
        CursorCase {"TabFromTabStop", 9, 12, "\t", 17, 12},
        CursorCase {"TabMidway", 40, 12, "\t", 41, 12},
        CursorCase {"TabNearEdgeStops", 78, 12, "\t", 80, 12},
        CursorCase {"BellIgnored", 40, 12, "\a", 40, 12},
        CursorCase {"SmallKUnknown", 40, 12, "\x1b[0k", 40, 12}),
    [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TextConsole, RelativeMovesStartWhereAttributedWritesLeftTheCursor) {
    TextConsole screen;
    screen.moveCursor(21, 7);
    text(screen, "abcd");
    // The four letters end with the cursor in column 25. Four to the left is column 21 and one
    // down is row 8, so the second word lands exactly under the first. Both kinds of write must
    // share one cursor for this to work.
    console(screen, "\x1b[4D\x1b[1B");
    text(screen, "efgh");
    EXPECT_EQ(line(screen, 7), std::string(20, ' ') + "abcd");
    EXPECT_EQ(line(screen, 8), std::string(20, ' ') + "efgh");
    EXPECT_EQ(screen.column(), 25);
    EXPECT_EQ(screen.row(), 8);
}

// ---- erasing -------------------------------------------------------------------

struct EraseCase {
    const char* name;
    const char* bytes;  // sent with the cursor at column 10, row 3
    // Expected rows have their trailing blanks trimmed, as line() returns them, so a fully erased
    // row is the empty string while erased cells at the left stay as spaces.
    const char* row2;   // rows 2 to 4 afterwards
    const char* row3;
    const char* row4;
    int column, row;
};

// Its name in test listings and failures.
void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

class Erase : public testing::TestWithParam<EraseCase> {};

TEST_P(Erase, BlanksTheRightCells) {
    const EraseCase& c = GetParam();
    TextConsole screen;
    // Rows 2 and 4 are filled as well, to show an erase that reaches too far up or down.
    for (int row = 2; row <= 4; ++row) {
        screen.moveCursor(1, row);
        text(screen, "abcdefghijklmnop");
    }
    // Column 10 holds the j, and the cursor's own cell is erased in both directions: ESC [ K
    // leaves "abcdefghi", and ESC [ 1 K leaves ten blanks before "klmnop".
    screen.moveCursor(10, 3);
    console(screen, c.bytes);
    EXPECT_EQ(line(screen, 2), c.row2);
    EXPECT_EQ(line(screen, 3), c.row3);
    EXPECT_EQ(line(screen, 4), c.row4);
    EXPECT_EQ(screen.column(), c.column);
    EXPECT_EQ(screen.row(), c.row);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, Erase,
    testing::Values(
        EraseCase {"ToEndOfLine", "\x1b[K", "abcdefghijklmnop", "abcdefghi", "abcdefghijklmnop", 10, 3},
        EraseCase {"ToEndOfLineZero", "\x1b[0K", "abcdefghijklmnop", "abcdefghi", "abcdefghijklmnop", 10, 3},
        EraseCase {"StartToCursor", "\x1b[1K", "abcdefghijklmnop", "          klmnop", "abcdefghijklmnop", 10,
                   3},
        EraseCase {"WholeLine", "\x1b[2K", "abcdefghijklmnop", "", "abcdefghijklmnop", 10, 3},
        EraseCase {"ToEndOfScreen", "\x1b[J", "abcdefghijklmnop", "abcdefghi", "", 10, 3},
        EraseCase {"StartOfScreenToCursor", "\x1b[1J", "", "          klmnop", "abcdefghijklmnop", 10, 3},
        EraseCase {"ClearScreen", "\x1b[2J", "", "", "", 1, 1},
        EraseCase {"ClearByte", "\x1a", "", "", "", 1, 1},
        EraseCase {"ClearEscapeStar", "\x1b*", "", "", "", 1, 1}),
    [](const testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TextConsole, ClearLeavesBlanksInTheNormalAttribute) {
    TextConsole screen;
    // Reverse red is still in force when the screen is cleared, so a clear that filled cells with
    // the current attribute would fail. Text dumps would not show this, hence the comparison of
    // whole cells.
    console(screen, "\x1b[7;31mxyz\x1b[2J");
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(screen.cell(column, 1), Cell {}) << column;
    }
}

// ---- attributes ----------------------------------------------------------------

struct SgrCase {
    const char* bytes;
    std::uint8_t attribute;
};

// Its name in test listings and failures.
void PrintTo(const SgrCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.bytes)) << " gives attribute " << static_cast<int>(c.attribute);
}

// Its name in test listings: each sequence as Sgr and its parameters,
// "\x1b[7;31m" as Sgr7And31, "\x1b[m" as Sgr.
std::string sgrName(const std::string& bytes) {
    std::string name;
    for (char c : bytes) {
        if (c == '\x1b') {
            // A second escape gets its own word, so "\x1b[7m\x1b[31m" becomes Sgr7ThenSgr31 and
            // does not collide with Sgr7And31. GoogleTest requires the names in a suite to differ.
            name += name.empty() ? "Sgr" : "ThenSgr";
        } else if (c == ';') {
            // Semicolons have to be spelt out because a test name may not contain them. The
            // bracket and the final m fall through all the branches and are dropped.
            name += "And";
        } else if (c >= '0' && c <= '9') {
            name += c;
        }
    }
    return name;
}

class ConsoleAttribute : public testing::TestWithParam<SgrCase> {};

TEST_P(ConsoleAttribute, IsSetAbsolutely) {
    TextConsole screen;
    console(screen, "\x1b[5;4;41m");  // whatever came before counts for nothing
    console(screen, GetParam().bytes);
    // The + 1 steps over the escape byte, so that a failure prints the readable part of the
    // sequence and does not send a live escape to the terminal.
    EXPECT_EQ(screen.consoleAttribute(), GetParam().attribute) << GetParam().bytes + 1;
    console(screen, "X");
    // Checks the stored cell as well as the getter. For 7;31 both must be 0x45: red 0x40, reverse
    // 0x04, visible 0x01. For 16;17 the colour is set but the visible bit stays off, giving 0x40.
    EXPECT_EQ(screen.cell(1, 1).attribute, GetParam().attribute);
}

// Attribute bytes: colour index << 5, then 0x01 visible, 0x02 blink,
// 0x04 reverse, 0x08 underline.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Codes, ConsoleAttribute,
    testing::Values(
        SgrCase {"\x1b[m", 0xE1}, SgrCase {"\x1b[0m", 0xE1}, SgrCase {"\x1b[1m", 0xE1},
        SgrCase {"\x1b[4m", 0xE9}, SgrCase {"\x1b[5m", 0xE3}, SgrCase {"\x1b[7m", 0xE5},
        SgrCase {"\x1b[8m", 0xE0}, SgrCase {"\x1b[16m", 0xE0}, SgrCase {"\x1b[99m", 0xE1},
        // 17-23: red, blue, magenta, green, yellow, cyan, white
        SgrCase {"\x1b[17m", 0x41}, SgrCase {"\x1b[18m", 0x21}, SgrCase {"\x1b[19m", 0x61},
        SgrCase {"\x1b[20m", 0x81}, SgrCase {"\x1b[21m", 0xC1}, SgrCase {"\x1b[22m", 0xA1},
        SgrCase {"\x1b[23m", 0xE1},
        // 30-37: black, red, green, yellow, blue, magenta, cyan, white
        SgrCase {"\x1b[30m", 0x01}, SgrCase {"\x1b[31m", 0x41}, SgrCase {"\x1b[32m", 0x81},
        SgrCase {"\x1b[33m", 0xC1}, SgrCase {"\x1b[34m", 0x21}, SgrCase {"\x1b[35m", 0x61},
        SgrCase {"\x1b[36m", 0xA1}, SgrCase {"\x1b[37m", 0xE1},
        // 40-47: the same colours reversed
        SgrCase {"\x1b[40m", 0x05}, SgrCase {"\x1b[41m", 0x45}, SgrCase {"\x1b[42m", 0x85},
        SgrCase {"\x1b[43m", 0xC5}, SgrCase {"\x1b[44m", 0x25}, SgrCase {"\x1b[45m", 0x65},
        SgrCase {"\x1b[46m", 0xA5}, SgrCase {"\x1b[47m", 0xE5},
        // parameters apply in order, 0 starting afresh
        SgrCase {"\x1b[7;31m", 0x45}, SgrCase {"\x1b[31;0;32m", 0x81}, SgrCase {"\x1b[16;17m", 0x40},
        SgrCase {"\x1b[7m\x1b[31m", 0x41}),
    [](const testing::TestParamInfo<SgrCase>& info) { return sgrName(info.param.bytes); });
// clang-format on

TEST(TextConsole, AttributedWritesTakeTheGameColourAndReverseFlag) {
    struct Step {
        // Passed to setTextColour as the game's own colour number, which is not the index in the
        // attribute byte: game colour 2 is green, index 4, so 4 << 5 | 1 = 0x81.
        int colour;     // setTextColour, or -1
        int attribute;  // setTextAttribute, or -1
        std::uint8_t expected;
    };
    const Step steps[] = {
        {2, -1, 0x81},    // game green
        {4, -1, 0x41},    // game red
        {3, -1, 0xA1},    // game cyan
        {-1, 512, 0x05},  // reverse on, colour 0
        {6, -1, 0xC5},    // yellow, still reversed
        {-1, 15, 0xE1},   // plain
    };
    // One console serves all the steps, so their order matters. After 512 has switched reverse on,
    // colour 6 replaces the colour bits alone: 0xC0 with the 0x05 already there gives 0xC5.
    TextConsole screen;
    int column = 1;
    for (const Step& step : steps) {
        if (step.colour >= 0) {
            screen.setTextColour(static_cast<Colour>(step.colour));
        }
        if (step.attribute >= 0) {
            screen.setTextAttribute(step.attribute);
        }
        EXPECT_EQ(screen.textAttribute(), step.expected) << column;
        text(screen, "x");
        // The getter shows the attribute in force, the cell shows that a write really uses it.
        // Each step prints in a fresh column, so earlier results are not overwritten.
        EXPECT_EQ(screen.cell(column, 1).attribute, step.expected) << column;
        ++column;
    }
}

TEST(TextConsole, ConsoleColourCodeDoesNotLeakIntoAttributedWrites) {
    TextConsole screen;
    screen.setTextColour(Colour::Blue);
    // The letters printed are also the letters the attribute dump uses for their colours, so the
    // expected string reads as the text does. Console green must not colour the b, and the b's
    // blue must not survive into the w.
    console(screen, "\x1b[20mg");
    text(screen, "b");
    console(screen, "\x1b[mw");
    EXPECT_EQ(attributeLine(screen, 1).substr(0, 3), "gbw");
}

TEST(TextConsole, AttributedWritesLeaveEscapeBytesUninterpreted) {
    TextConsole screen;
    console(screen, "keep");
    screen.moveCursor(1, 2);
    // Had the sequence been obeyed, "keep" would be gone. Instead the four bytes take four cells
    // of row 2 and leave the cursor in column 5.
    text(screen, "\x1b[2J");
    EXPECT_EQ(line(screen, 1), "keep");
    EXPECT_EQ(line(screen, 2), " [2J");  // the escape byte itself shows as a blank
    EXPECT_EQ(screen.column(), 5);
}

// ---- flags and generation -------------------------------------------------------

TEST(TextConsole, FunctionRowAndCursorFlagsFollowTheirSequences) {
    TextConsole screen;
    EXPECT_TRUE(screen.functionRowShown());
    EXPECT_TRUE(screen.cursorShown());
    // With these private sequences h hides and l shows, the reverse of what the letters might
    // suggest.
    console(screen, "\x1b[>1h");
    EXPECT_FALSE(screen.functionRowShown());
    EXPECT_TRUE(screen.cursorShown());
    console(screen, "\x1b[>5h");
    EXPECT_FALSE(screen.cursorShown());
    console(screen, "\x1b[>1l\x1b[>5l");
    EXPECT_TRUE(screen.functionRowShown());
    EXPECT_TRUE(screen.cursorShown());
    // The first lacks the > and the second has an unassigned number. Both must be swallowed whole:
    // the flags stay as they were and row 1 stays blank.
    console(screen, "\x1b[1h\x1b[>3h");  // not these
    EXPECT_TRUE(screen.functionRowShown());
    EXPECT_TRUE(screen.cursorShown());
    EXPECT_EQ(line(screen, 1), "");
}

TEST(TextConsole, GenerationMovesWithEveryVisibleChange) {
    struct Case {
        const char* bytes;
        bool changes;
    };
    // clang-format off
    const Case cases[] = {
        {"x", true},           {"\x1b[5;5H", true}, {"\x1b[>1h", true}, {"\x1b[>5h", true},
        {"\x1b[31m", false},   {"\x1b[0k", false},  {"", false},        {"\x1b[>1h", false},
        {"\x1b[2J", true},
    };
    // clang-format on
    TextConsole screen;
    // The cases run in order on one console and depend on it: the second \x1b[>1h counts as no
    // change because the function row is already hidden by the first.
    for (const Case& c : cases) {
        const auto before = screen.generation();
        console(screen, c.bytes);
        EXPECT_EQ(screen.generation() != before, c.changes) << (c.bytes[0] == 0x1b ? c.bytes + 1 : c.bytes);
    }
    // Direct calls must move the generation just as sequences do. The last case left the cursor at
    // home, so going to 9,9 is a real change.
    auto before = screen.generation();
    screen.moveCursor(9, 9);
    EXPECT_NE(screen.generation(), before);
    before = screen.generation();
    screen.clear();
    EXPECT_NE(screen.generation(), before);
}

// ---- wide characters -----------------------------------------------------------

TEST(TextConsole, ShiftJisTakesOneOrTwoCells) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint16_t code;
        int cells;
    };
    // Two bytes do not always mean two cells. The code is lead byte then trail byte, so 0x85 0x40
    // is 0x8540, yet it fills one cell, while 0x86 0xA2 fills two.
    const Case cases[] = {
        {"kanji", "移"_sj, 0x88DA, 2},
        {"full-width digit", "０"_sj, 0x824F, 2},
        {"box glyph", "\x86\xa2", 0x86A2, 2},
        {"NEC row 9, half-width", "\x85\x40", 0x8540, 1},
        {"NEC row 11 end, half-width", "\x86\x9e", 0x869E, 1},
        {"half-width katakana", "ｲ"_sj, 0xB2, 1},
        {"ASCII", "A", 0x41, 1},
    };
    for (const Case& c : cases) {
        for (bool viaConsole : {false, true}) {
            TextConsole screen;
            viaConsole ? console(screen, c.bytes) : text(screen, c.bytes);
            SCOPED_TRACE(std::string(c.name) + (viaConsole ? " (console)" : " (text)"));
            EXPECT_EQ(screen.column(), 1 + c.cells);
            EXPECT_EQ(screen.cell(1, 1).code, c.code);
            if (c.cells == 2) {
                EXPECT_EQ(screen.cell(1, 1).part, CellPart::WideLeft);
                // The right half repeats the full code and attribute of the left one, which is
                // what noOrphanHalves relies on to match the pair.
                EXPECT_EQ(screen.cell(2, 1), (Cell {c.code, pc98::AttrNormal, CellPart::WideRight}));
            } else {
                EXPECT_EQ(screen.cell(1, 1).part, CellPart::Single);
                // A one-cell character must leave its neighbour untouched, even when it was
                // written from two bytes.
                EXPECT_EQ(screen.cell(2, 1), Cell {});
            }
        }
    }
}

TEST(TextConsole, LeadByteWithoutItsTrailStandsAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint16_t> codes;  // of columns 1, 2, ...
        int column, row;
    };
    // A lead byte followed by something that cannot be its trail takes a cell of its own, and the
    // following byte is still handled: 0x88, blank and x fill three cells, leaving column 4. At
    // the end of a write nothing is drawn yet, since the trail may come with the next one.
    const Case cases[] = {
        {"blank after lead", "\x88 x", {0x88, 0x20, 'x'}, 4, 1},
        {"CR after lead", "\x88\rx", {'x'}, 2, 1},
        {"lead then escape", "\x88\x1b", {0x88, 0x1B}, 3, 1},
        {"lead at end of the write", "\x88", {0x20}, 1, 1},
    };
    for (const Case& c : cases) {
        TextConsole screen;
        text(screen, c.bytes);
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(screen.cell(static_cast<int>(i) + 1, 1).code, c.codes[i]) << "column " << i + 1;
        }
        EXPECT_EQ(screen.column(), c.column);
        EXPECT_EQ(screen.row(), c.row);
        EXPECT_TRUE(noOrphanHalves(screen));
    }
}

TEST(TextConsole, CharacterCutBetweenWritesIsJoinedByTheNext) {
    for (bool viaConsole : {false, true}) {
        TextConsole screen;
        viaConsole ? console(screen, "a\x88") : text(screen, "a\x88");
        // The literal is split because a hex escape takes in as many hex digits as follow, and b
        // is one of them: "\xdab" would be read as a single number.
        viaConsole ? console(screen,
                             "\xda"
                             "b")
                   : text(screen,
                          "\xda"
                          "b");
        SCOPED_TRACE(viaConsole ? "console" : "text");
        EXPECT_EQ(line(screen, 1), "a移b");
        // One cell for a, two for the joined character and one for b: the waiting lead byte must
        // not have moved the cursor by itself.
        EXPECT_EQ(screen.column(), 5);
    }
}

TEST(TextConsole, OverwritingHalfAWideCharacterBlanksItsOtherHalf) {
    struct Case {
        const char* name;
        int column;           // where the cursor goes
        std::string text;     // attributed write, or
        const char* console;  // console write
        const char* seen;
        // A half that is blanked because its partner was overwritten keeps its old red, shown as
        // r. Cells that an erase covers go back to normal and show as an underscore.
        const char* colours;  // of columns 1-4
    };
    // Row 1 starts as 移動 in red.
    const Case cases[] = {
        {"one cell over the right half", 2, "x", nullptr, " x動", "rwrr"},
        {"one cell over the left half", 3, "x", nullptr, "移x", "rrwr"},
        {"wide character across two", 2, "回"_sj, nullptr, " 回", "rwwr"},
        {"erase from a right half", 2, "", "\x1b[K", "", "r___"},
        {"erase up to a left half", 3, "", "\x1b[1K", "", "___r"},
    };
    for (const Case& c : cases) {
        TextConsole screen;
        screen.setTextColour(Colour::Red);
        text(screen, "移動"_sj);
        // New text is white so that the attribute dump tells written cells from those left over.
        // With x over column 2 the result is rwrr: blanked half, x, and the untouched second
        // character.
        screen.setTextColour(Colour::White);
        screen.moveCursor(c.column, 1);
        if (c.console != nullptr) {
            console(screen, c.console);
        } else {
            text(screen, c.text);
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(screen, 1), c.seen);
        EXPECT_EQ(attributeLine(screen, 1).substr(0, 4), c.colours);
        EXPECT_TRUE(noOrphanHalves(screen));
    }
}

// ---- wrapping and scrolling ------------------------------------------------------

class Wrap : public testing::TestWithParam<bool> {  // true: console writes
protected:
    // Each Wrap test runs once with each kind of write, since both must wrap alike. Escape
    // sequences in these tests still go through console(), because attributed writes would print
    // them.
    void write(std::string_view bytes) { GetParam() ? console(screen, bytes) : text(screen, bytes); }
    // GoogleTest builds a new fixture for each test, so every run starts with a fresh screen.
    TextConsole screen;
};

TEST_P(Wrap, FullLineThenCrLfIsOneLineBreak) {
    write(std::string(80, 'a'));
    // After 80 characters the cursor waits in column 80 and the wrap is put off until another
    // character comes. Wrapping at once would make the CR LF below a second line break and leave
    // row 2 empty.
    EXPECT_EQ(screen.column(), 80);
    EXPECT_EQ(screen.row(), 1);
    write("\r\nb");
    EXPECT_EQ(line(screen, 1), std::string(80, 'a'));
    EXPECT_EQ(line(screen, 2), "b");
    EXPECT_EQ(line(screen, 3), "");
}

TEST_P(Wrap, CharacterAfterColumn80GoesToTheNextRow) {
    write(std::string(81, 'a'));
    EXPECT_EQ(line(screen, 2), "a");
    EXPECT_EQ(screen.column(), 2);
    EXPECT_EQ(screen.row(), 2);
}

TEST_P(Wrap, CursorMoveCancelsThePendingWrap) {
    write(std::string(80, 'a'));
    // One to the left of column 80 is column 79, so b and c replace the last two letters and 78
    // remain. A wrap left pending would send b to row 2.
    console(screen, "\x1b[1D");
    write("bc");
    EXPECT_EQ(line(screen, 1), std::string(78, 'a') + "bc");
    EXPECT_EQ(line(screen, 2), "");
}

TEST_P(Wrap, WideCharacterThatWouldStartInColumn80StartsTheNextRow) {
    screen.moveCursor(80, 1);
    write("移"_sj);
    // A wide character cannot be divided between rows, so the last column is skipped and stays an
    // untouched blank cell.
    EXPECT_EQ(screen.cell(80, 1), Cell {});
    EXPECT_EQ(line(screen, 2), "移");
    EXPECT_EQ(screen.column(), 3);
    EXPECT_EQ(screen.row(), 2);

    screen.moveCursor(79, 5);  // fits exactly
    write("移"_sj);
    write("x");
    // Columns 79 and 80 hold both halves, so the character stays on row 5 and the x after it is
    // what wraps.
    EXPECT_EQ(screen.cell(80, 5).part, CellPart::WideRight);
    EXPECT_EQ(line(screen, 6), "x");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(BothWays, Wrap, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Console" : "Text");
                         });
// clang-format on

TEST(TextConsole, AttributedWriteNeverGoesPastRow25) {
    TextConsole screen;
    text(screen, "top");
    screen.moveCursor(75, 25);
    // Six cells are left from column 75 on, so abcdef fits and ghij is dropped. The screen neither
    // scrolls nor writes over column 80 again.
    text(screen, "abcdefghij");
    EXPECT_EQ(line(screen, 25), std::string(74, ' ') + "abcdef");
    EXPECT_EQ(line(screen, 24), "");
    EXPECT_EQ(line(screen, 1), "top");
    // A line feed on the last row is ignored in an attributed write, unlike in a console write,
    // which scrolls.
    text(screen, "\n");
    EXPECT_EQ(screen.row(), 25);
    EXPECT_EQ(line(screen, 1), "top");

    screen.moveCursor(80, 25);
    // The wide character does not fit in column 80 and there is no next row, so it is dropped. The
    // z after it is dropped too, leaving the f in column 80.
    text(screen, "移z"_sj);
    EXPECT_EQ(line(screen, 25), std::string(74, ' ') + "abcdef");
    EXPECT_EQ(line(screen, 1), "top");
    EXPECT_TRUE(noOrphanHalves(screen));
}

TEST(TextConsole, ConsoleWriteScrollsAtTheEndOfRow25) {
    TextConsole screen;
    console(screen, "top\r\nsecond");
    screen.moveCursor(1, 25);
    // The line feed on row 25 moves everything up one row: the top line is lost and A goes to row
    // 24. The column is kept, so the cursor stays in 2.
    console(screen, "A\n");
    EXPECT_EQ(line(screen, 1), "second");
    EXPECT_EQ(line(screen, 24), "A");
    EXPECT_EQ(line(screen, 25), "");
    EXPECT_EQ(screen.column(), 2);
    EXPECT_EQ(screen.row(), 25);

    screen.moveCursor(80, 25);
    // The y fills the last cell and the z needs a new row, so the screen scrolls exactly once: A
    // moves on to row 23 and y to row 24.
    console(screen, "yz");
    EXPECT_EQ(line(screen, 23), "A");
    EXPECT_EQ(line(screen, 24), std::string(79, ' ') + "y");
    EXPECT_EQ(line(screen, 25), "z");
}

// ---- escape sequences across writes and malformed ones --------------------------

TEST(TextConsole, SequenceCutOffAtAnyPointIsCompletedByTheNextWrite) {
    const std::string whole = std::string("\x1b[3;60H\x1b[20mX\x1b[m") + "移"_sj + "\x1b[0KY";
    TextConsole reference;
    console(reference, whole);
    // Checks the reference itself first. Without this, a console that got the whole sequence wrong
    // in the same way each time would pass the comparisons below.
    ASSERT_EQ(line(reference, 3), std::string(59, ' ') + "X移Y");
    // Runs from 1 to size - 1, so neither part is empty. The cuts fall inside each escape sequence
    // and also between the two bytes of the kanji.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        TextConsole screen;
        console(screen, whole.substr(0, cut));
        console(screen, whole.substr(cut));
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        EXPECT_EQ(pc98::dumpText(screen), pc98::dumpText(reference));
        EXPECT_EQ(pc98::dumpAttributes(screen), pc98::dumpAttributes(reference));
        EXPECT_EQ(screen.column(), reference.column());
        EXPECT_EQ(screen.row(), reference.row());
    }
}

TEST(TextConsole, MalformedSequencesDoNotDisturbLaterText) {
    struct Case {
        const char* name;
        std::string bytes;  // each followed by "ok"
        const char* seen;
        int okColumn;
        std::uint8_t attribute;  // of the "ok"
    };
    // A bad sequence is dropped as a whole. The list of 17 numbers ends in 17, red, but the text
    // stays 0xE1. What broke a sequence off still counts: the CR returns to column 1, so ok covers
    // xy, and a new escape starts a sequence of its own.
    const Case cases[] = {
        {"lower-case k", "ab\x1b[0kcd", "abcdok", 5, 0xE1},
        {"overlong parameter", "\x1b[" + std::string(200, '1') + "H", "ok", 1, 0xE1},
        {"overlong parameter list", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m", "ok", 1, 0xE1},
        {"control byte abandons", "xy\x1b[12\r", "ok", 1, 0xE1},
        {"escape restarts", "\x1b[2\x1b[3C", "   ok", 4, 0xE1},
        {"intermediate byte", "\x1b[31 m", "ok", 1, 0xE1},
        {"unknown final", "\x1b[31z", "ok", 1, 0xE1},
        {"high byte abandons", std::string("\x1b[3") + "ｦ"_sj, "ｦok", 2, 0xE1},
        {"escape pair", "\x1bX", "ok", 1, 0xE1},
        {"character set choice", "\x1b)3", "ok", 1, 0xE1},
        {"private unknown", "\x1b[>9m", "ok", 1, 0xE1},
        {"good sequence after a bad one", "\x1b[" + std::string(100, ';') + "m\x1b[17m", "ok", 1, Red},
    };
    for (const Case& c : cases) {
        TextConsole screen;
        // The ok goes in the same write, directly behind the bad bytes, so a parser that is still
        // waiting for a final byte would swallow its o.
        console(screen, c.bytes + "ok");
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(screen, 1), c.seen);
        EXPECT_EQ(line(screen, 2), "");
        EXPECT_EQ(screen.cell(c.okColumn, 1).code, 'o');
        EXPECT_EQ(screen.cell(c.okColumn, 1).attribute, c.attribute);
        EXPECT_EQ(screen.column(), c.okColumn + 2);
        EXPECT_TRUE(screen.functionRowShown());
    }
}

TEST(TextConsole, RandomBytesNeverBreakTheScreen) {
    // A fixed pseudo-random stream with plenty of escapes and lead bytes.
    std::uint32_t state = 12345;
    std::string noise;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the stream is the same on every
        // platform and a failure can be repeated.
        state = state * 1103515245 + 12345;
        const unsigned pick = state >> 16;
        const char choices[] = {'\x1b', '[', ';', '9', '>', 'm', 'H', 'K', '\x88', '\n'};
        // About one byte in four comes from the list, the others are arbitrary. The 10 must match
        // the number of choices, or the index would run past the array or miss its end.
        noise += (pick & 3) == 0 ? choices[(pick >> 2) % 10] : static_cast<char>(pick >> 4);
    }
    TextConsole screen;
    for (std::size_t at = 0; at < noise.size(); at += 37) {
        // Pieces of 37 bytes cut sequences and characters at arbitrary points. The first five
        // bytes of each piece then go in as an attributed write, which may interrupt a console
        // sequence that is still open.
        console(screen, std::string_view(noise).substr(at, 37));
        text(screen, std::string_view(noise).substr(at, 5));
    }
    EXPECT_TRUE(noOrphanHalves(screen));
    EXPECT_GE(screen.column(), 1);
    EXPECT_LE(screen.column(), pc98::Columns);
    EXPECT_GE(screen.row(), 1);
    EXPECT_LE(screen.row(), pc98::Rows);
    std::size_t secretBytes = 0;
    // Noise can switch hidden text on and keep it on for a long time, so the store of hidden words
    // must hold to its limit here too.
    for (const auto& run : screen.takeSecretRuns()) {
        secretBytes += run.bytes.size();
    }
    EXPECT_LE(secretBytes, 4096u);
    console(screen, "\x1b[m\x1b[2J\x1b[>1h\x1b[5;5Hok");  // the console still obeys
    EXPECT_EQ(line(screen, 5), "    ok");
    EXPECT_FALSE(screen.functionRowShown());
}

// ---- saved screen --------------------------------------------------------------

TEST(TextConsole, SaveAndRestoreRoundTripEveryCell) {
    TextConsole screen;
    console(screen, "\x1b[2;3H\x1b[41mred\x1b[16mhidden\x1b[m");
    screen.setTextColour(Colour::Yellow);
    // The line feed moves to row 3, so the saved screen has coloured, reversed, hidden, wide and
    // one-cell text, which between them use each part of a cell.
    text(screen, std::string("\r\n") + "移動"_sj + "\x86\xae\x86\xa2" + "ｲ"_sj);
    // 80 x 25 cells at four bytes each make 8000. The buffer must be at least this large, since
    // save gets a bare pointer and no length.
    std::vector<std::uint8_t> saved(8000, 0xAA);
    screen.save(saved.data());
    // A copy is needed because cells() points at the live screen, which the clear below changes.
    const std::vector<Cell> before(screen.cells(), screen.cells() + pc98::Columns * pc98::Rows);

    console(screen, "\x1b[2J");
    screen.restore(saved.data());
    const std::vector<Cell> after(screen.cells(), screen.cells() + pc98::Columns * pc98::Rows);
    EXPECT_EQ(after, before);

    // Filled with a different byte from the first buffer: any byte that save leaves unwritten
    // would be 0xAA in one and 0x55 in the other, and the comparison would fail.
    std::vector<std::uint8_t> again(8000, 0x55);
    screen.save(again.data());
    EXPECT_EQ(again, saved);
}

// ---- hidden words --------------------------------------------------------------

TEST(TextConsole, HiddenWordIsRecordedAndLeavesTheRowBlank) {
    TextConsole screen;
    // Prints the word with the visible bit off, returns to column 1, goes back to the normal
    // attribute and erases the line. The record must outlive the erased cells.
    const std::string word = std::string("\x1b[2;1H\x1b[16m") + " ｲﾄﾞｰ"_sj + "\r\x1b[m\x1b[0K";
    console(screen, word);
    EXPECT_EQ(line(screen, 2), "");
    EXPECT_EQ(attributeLine(screen, 2), std::string(80, '_'));
    const auto runs = screen.takeSecretRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].column, 1);
    EXPECT_EQ(runs[0].row, 2);
    EXPECT_EQ(runs[0].bytes, " ｲﾄﾞｰ"_sj);
    // Taking the runs also empties the store, so a caller gets each word once.
    EXPECT_TRUE(screen.takeSecretRuns().empty());
}

TEST(TextConsole, HiddenTextSplitsIntoRunsWhereThePositionJumps) {
    TextConsole screen;
    // The jump of five goes from column 3 to 8 and starts a new run. After seven visible letters
    // the next begins at 17; going from code 8 to code 16 does not split it, as both hide and the
    // position runs on.
    console(screen, std::string("\x1b[16mab\x1b[5Ccd\x1b[mvisible\x1b[8mef\x1b[16mgh") + "娘"_sj);
    console(screen, "\x1b[8mij");  // a new write: a new run
    const auto runs = screen.takeSecretRuns();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].bytes, "ab");
    EXPECT_EQ(runs[0].column, 1);
    EXPECT_EQ(runs[1].bytes, "cd");
    EXPECT_EQ(runs[1].column, 8);
    EXPECT_EQ(runs[2].bytes, std::string("efgh") + "娘"_sj);
    EXPECT_EQ(runs[2].column, 17);
    EXPECT_EQ(runs[3].bytes, "ij");
    // Column 23 follows directly on the wide character in 21 and 22, so it is the new write and
    // not a gap that separates this run.
    EXPECT_EQ(runs[3].column, 23);
    for (const auto& run : runs) {
        EXPECT_EQ(run.row, 1);
    }
}

TEST(TextConsole, HiddenTextKeptIsBoundedAndTheNewestSurvives) {
    TextConsole screen;
    // 2000 words of five bytes are 10,000 bytes, well over the limit of 4096, so the oldest must
    // be discarded along the way.
    for (int i = 0; i < 2000; ++i) {
        console(screen, "\x1b[16m" + std::to_string(i % 10) + "word\x1b[m\r");
    }
    const auto runs = screen.takeSecretRuns();
    std::size_t total = 0;
    for (const auto& run : runs) {
        total += run.bytes.size();
    }
    EXPECT_LE(total, 4096u);
    ASSERT_FALSE(runs.empty());
    // The last pass has i = 1999, and 1999 % 10 is 9.
    EXPECT_EQ(runs.back().bytes, "9word");

    // This text is over the limit without any older words to discard. Something of it must still
    // be kept, so dropping it altogether fails as well.
    console(screen, "\x1b[16m" + std::string(5000, 'x'));  // one long run
    total = 0;
    for (const auto& run : screen.takeSecretRuns()) {
        total += run.bytes.size();
    }
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, 4096u);
}

}  // namespace
