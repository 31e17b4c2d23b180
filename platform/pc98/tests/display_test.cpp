// SPDX-License-Identifier: MIT
// How the PC-98 screen shows on a Unicode display: decoding, glyphs, box
// glyph halves, colours, and the text and attribute dumps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/pc98/display.h"
#include "platform/pc98/screen_dump.h"
#include "platform/pc98/text_console.h"
#include "platform/sjis_literal.h"

namespace {

using pc98::Cell;
using pc98::CellPart;

TEST(Display, UnicodeOfShiftJisCodes) {
    struct Case {
        std::uint16_t code;
        std::uint32_t unicode;
    };
    // clang-format off
    const Case cases[] = {
        {0x20, 0x20},     {0x41, 'A'},      {0x7E, '~'},      {0x5C, 0x00A5},  // the yen sign
        {0x1B, 0},        {0x7F, 0},        {0x80, 0},        {0xA0, 0},
        {0xA1, 0xFF61},   {0xB2, 0xFF72},   {0xDF, 0xFF9F},   {0xE0, 0},
        {0x88DA, 0x79FB},  // 移
        {0x824F, 0xFF10},  // ０
        {0x8140, 0x3000},  // ideographic space
        {0x839F, 0x0391},  // Α
        {0x9FFC, 0x6ECC},  // 滌, the end of the first kanji block
        {0xE040, 0x6F3E},  // 漾, the start of the second
        {0x86A2, 0x2500}, {0x86BA, 0x2518},  // NEC box glyphs
        {0x8540, 0},      {0x82F2, 0},      {0xFFFF, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(pc98::unicodeOf(c.code), c.unicode) << std::hex << c.code;
    }
}

TEST(Display, DecodingUndoesTheLiteralEncoding) {
    // Every pair of the CP932 table must come back from its code.
    for (const sjis::JisPair& pair : sjis::jisTable) {
        ASSERT_EQ(pc98::unicodeOf(pair.code), pair.unicode) << std::hex << pair.code;
    }
}

// Each cell in a terminal that draws ambiguous-width characters one column
// wide (the default) and in one that draws them two columns wide.
TEST(Display, GlyphsOfCells) {
    struct Case {
        const char* name;
        Cell cell;
        const char* utf8;
        int width;
        const char* wideUtf8;
        int wideWidth;
    };
    const Case cases[] = {
        {"ASCII", {0x41, pc98::AttrNormal, CellPart::Single}, "A", 1, "A", 1},
        {"yen", {0x5C, pc98::AttrNormal, CellPart::Single}, "¥", 1, "¥", 1},
        {"half-width kana", {0xB2, pc98::AttrNormal, CellPart::Single}, "ｲ", 1, "ｲ", 1},
        {"control code", {0x1B, pc98::AttrNormal, CellPart::Single}, " ", 1, " ", 1},
        {"lone lead byte", {0x88, pc98::AttrNormal, CellPart::Single}, "?", 1, "?", 1},
        {"NEC half-width row", {0x8640, pc98::AttrNormal, CellPart::Single}, "?", 1, "?", 1},
        {"kanji left", {0x88DA, pc98::AttrNormal, CellPart::WideLeft}, "移", 2, "移", 2},
        {"kanji right", {0x88DA, pc98::AttrNormal, CellPart::WideRight}, "", 0, "", 0},
        {"full-width digit", {0x824F, pc98::AttrNormal, CellPart::WideLeft}, "０", 2, "０", 2},
        {"Greek letter in two cells", {0x839F, pc98::AttrNormal, CellPart::WideLeft}, "Α ", 2, "Α", 2},
        {"Cyrillic letter in two cells", {0x8440, pc98::AttrNormal, CellPart::WideLeft}, "А ", 2, "А", 2},
        {"the win mark", {0x81A5, pc98::AttrNormal, CellPart::WideLeft}, "▼ ", 2, "▼", 2},
        {"the win mark's right half", {0x81A5, pc98::AttrNormal, CellPart::WideRight}, "", 0, "", 0},
        {"circled digit", {0x8740, pc98::AttrNormal, CellPart::WideLeft}, "① ", 2, "①", 2},
        {"no Unicode, two cells", {0x82F2, pc98::AttrNormal, CellPart::WideLeft}, "？", 2, "？", 2},
        {"secret still reports", {0x88DA, 0xE0, CellPart::WideLeft}, "移", 2, "移", 2},
    };
    for (const Case& c : cases) {
        const pc98::Glyph narrow = pc98::glyphOf(c.cell);
        EXPECT_STREQ(narrow.utf8, c.utf8) << c.name;
        EXPECT_EQ(narrow.width, c.width) << c.name;
        const pc98::Glyph wide = pc98::glyphOf(c.cell, true);
        EXPECT_STREQ(wide.utf8, c.wideUtf8) << c.name << " (ambiguous wide)";
        EXPECT_EQ(wide.width, c.wideWidth) << c.name << " (ambiguous wide)";
    }
}

// One column wide, a box glyph is two halves, every vertical stroke in the
// right one; two columns wide, it is its own shape over both cells.
TEST(Display, BoxGlyphsJoinUpInEitherKindOfTerminal) {
    struct Case {
        std::uint16_t code;
        const char* left;
        const char* right;
        const char* whole;
    };
    const Case cases[] = {
        {0x86AE, " ", "┌", "┌"}, {0x86B2, "─", "┐", "┐"}, {0x86B6, " ", "└", "└"},
        {0x86BA, "─", "┘", "┘"}, {0x86A2, "─", "─", "─"}, {0x86A4, " ", "│", "│"},
    };
    for (const Case& c : cases) {
        const Cell leftCell {c.code, pc98::AttrNormal, CellPart::WideLeft};
        const Cell rightCell {c.code, pc98::AttrNormal, CellPart::WideRight};
        const pc98::Glyph left = pc98::glyphOf(leftCell);
        const pc98::Glyph right = pc98::glyphOf(rightCell);
        EXPECT_STREQ(left.utf8, c.left) << std::hex << c.code;
        EXPECT_STREQ(right.utf8, c.right) << std::hex << c.code;
        EXPECT_EQ(left.width, 1);
        EXPECT_EQ(right.width, 1);

        const pc98::Glyph wideLeft = pc98::glyphOf(leftCell, true);
        const pc98::Glyph wideRight = pc98::glyphOf(rightCell, true);
        EXPECT_STREQ(wideLeft.utf8, c.whole) << std::hex << c.code;
        EXPECT_EQ(wideLeft.width, 2);
        EXPECT_STREQ(wideRight.utf8, "");
        EXPECT_EQ(wideRight.width, 0);
    }
}

// Whatever the terminal, a two-cell character never takes more than the
// two columns of its cells: in wide mode no character of CP932 carries a
// blank after it.
TEST(Display, NoTwoCellCharacterIsPaddedWhereAmbiguousIsWide) {
    for (const sjis::JisPair& pair : sjis::jisTable) {
        const pc98::Glyph glyph = pc98::glyphOf(Cell {pair.code, pc98::AttrNormal, CellPart::WideLeft}, true);
        char expected[8];
        pc98::utf8Encode(pair.unicode, expected);
        ASSERT_STREQ(glyph.utf8, expected) << std::hex << pair.code;
        ASSERT_EQ(glyph.width, 2) << std::hex << pair.code;
    }
}

TEST(Display, PureTextColours) {
    struct Case {
        int index;
        pc98::Rgb rgb;
    };
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00}}, {1, {0x00, 0x00, 0xFF}}, {2, {0xFF, 0x00, 0x00}}, {3, {0xFF, 0x00, 0xFF}},
        {4, {0x00, 0xFF, 0x00}}, {5, {0x00, 0xFF, 0xFF}}, {6, {0xFF, 0xFF, 0x00}}, {7, {0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        const pc98::Rgb rgb = pc98::rgbOf(c.index);
        EXPECT_EQ(rgb.red, c.rgb.red) << c.index;
        EXPECT_EQ(rgb.green, c.rgb.green) << c.index;
        EXPECT_EQ(rgb.blue, c.rgb.blue) << c.index;
    }
}

TEST(Display, Utf8Encoding) {
    struct Case {
        std::uint32_t codePoint;
        const char* utf8;
    };
    // clang-format off
    const Case cases[] = {
        {0x41, "A"}, {0xA5, "¥"}, {0x79FB, "移"}, {0xFF72, "ｲ"}, {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},     // a lone surrogate becomes U+FFFD
        {0x110000, "\xEF\xBF\xBD"},   // so does anything beyond Unicode
    };
    // clang-format on
    for (const Case& c : cases) {
        char out[5];
        const int length = pc98::utf8Encode(c.codePoint, out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.utf8) << std::hex << c.codePoint;
    }
}

// ---- screen dumps --------------------------------------------------------------

std::string row(const std::string& dump, int number) {
    std::size_t start = 0;
    for (int r = 1; r < number; ++r) {
        start = dump.find('\n', start) + 1;
    }
    return dump.substr(start, dump.find('\n', start) - start);
}

TEST(ScreenDump, FrameOfBoxGlyphsJoinsUpInText) {
    pc98::TextConsole screen;
    const std::string top = "\x86\xae\x86\xa2\x86\xa2\x86\xb2";
    const std::string side = "\x86\xa4    \x86\xa4";
    const std::string bottom = "\x86\xb6\x86\xa2\x86\xa2\x86\xba";
    for (const std::string* part : {&top, &side, &bottom}) {
        screen.writeText(part->data(), part->size());
        screen.writeConsole("\x1b[8D\x1b[1B", 8);
    }
    const std::string dump = pc98::dumpText(screen);
    EXPECT_EQ(row(dump, 1), " ┌─────┐");
    EXPECT_EQ(row(dump, 2), " │     │");
    EXPECT_EQ(row(dump, 3), " └─────┘");
}

TEST(ScreenDump, TextAndAttributeMapsShowWhatAPersonSees) {
    pc98::TextConsole screen;
    const std::string bytes = std::string("\x1b[2;3H\x1b[20mAB\x1b[41mr\x1b[m \x1b[16mhid\x1b[m ") + "移"_sj + "\\";
    screen.writeConsole(bytes.data(), bytes.size());
    screen.moveCursor(1, 25);
    screen.setTextAttribute(512);
    screen.setTextColour(Colour::Yellow);
    screen.writeText("  ", 2);
    screen.setTextAttribute(15);

    const std::string text = pc98::dumpText(screen);
    const std::string attributes = pc98::dumpAttributes(screen);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    EXPECT_EQ(attributes.size(), 25u * 81u);
    EXPECT_EQ(row(text, 1), "");
    EXPECT_EQ(row(text, 2), "  ABr     移¥");
    EXPECT_EQ(row(text, 25), "");  // a reversed blank is a blank in text
    EXPECT_EQ(row(attributes, 1), std::string(80, '_'));
    EXPECT_EQ(row(attributes, 2), "__ggR_..._www" + std::string(67, '_'));
    EXPECT_EQ(row(attributes, 25), "YY" + std::string(78, '_'));
}

}  // namespace
