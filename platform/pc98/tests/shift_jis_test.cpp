// SPDX-License-Identifier: MIT
// How a text splits into Shift-JIS codes, the cells each takes, and a text
// as UTF-8: the lead byte at the end, before a byte that is no trail, and
// the ends of both byte ranges.
#include "platform/pc98/shift_jis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc98/display.h"
#include "platform/sjis_literal.h"

namespace {

std::vector<pc98::ShiftJisCode> codesOf(std::string_view text) {
    std::vector<pc98::ShiftJisCode> codes;
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(codes.back().bytes)) {
        codes.push_back(pc98::codeAt(text, at));
    }
    return codes;
}

// ｱ, one byte in Shift-JIS.
const std::string kana = "ｱ"_sj;

TEST(ShiftJis, SplitsATextIntoCodes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::uint16_t> codes;  // a code > 0xFF took two bytes
    } cases[] = {
        {"half-width kana and ASCII", "ｱA"_sj, {0xB1, 'A'}},
        {"a two-byte code", "移"_sj, {0x88DA}},
        {"a lead byte at the end", kana + "\x88", {0xB1, 0x88}},
        {"a lead byte alone", "\x88", {0x88}},
        {"a lead byte before a blank", "\x88 x", {0x88, ' ', 'x'}},
        {"a lead byte before 0x7F", "\x88\x7F", {0x88, 0x7F}},
        {"a lead byte before 0xFD", "\x88\xFD", {0x88, 0xFD}},
        {"a lead byte before a control code", "\x88\x1B[m", {0x88, 0x1B, '[', 'm'}},
        {"the lowest and highest trail", "\x88\x40\x88\xFC", {0x8840, 0x88FC}},
        {"a trail from 0x80 on, a lead byte among them", "\x81\x80\x81\x88", {0x8180, 0x8188}},
        {"the ends of the lead ranges", "\x81\x40\x9F\x40\xE0\x40\xFC\x40", {0x8140, 0x9F40, 0xE040, 0xFC40}},
        {"bytes just outside the lead ranges",
         "\x80\x40\xA0\x40\xDF\x40\xFD\x40",
         {0x80, 0x40, 0xA0, 0x40, 0xDF, 0x40, 0xFD, 0x40}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> got;
        for (pc98::ShiftJisCode code : codesOf(c.text)) {
            EXPECT_EQ(code.bytes, code.code > 0xFF ? 2 : 1) << c.name;
            got.push_back(code.code);
        }
        EXPECT_EQ(got, c.codes) << c.name;
    }
}

TEST(ShiftJis, CellsOfACode) {
    struct Case {
        std::uint16_t code;
        int cells;
    } cases[] = {
        {'A', 1},    {0xB1, 1},   {0x88, 1},                 // one-byte codes, a lone lead byte among them
        {0x853F, 2}, {0x8540, 1}, {0x869E, 1}, {0x869F, 2},  // the NEC half-width rows 9 to 11
        {0x86A2, 2}, {0x88DA, 2}, {0x81A5, 2},               // a box glyph, 移, ▼
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc98::cellsOf(c.code), c.cells) << std::hex << c.code;
    }
}

TEST(ShiftJis, TextAsUtf8) {
    struct Case {
        std::string sjis;
        const char* utf8;
        const char* withQuestionMarks;  // missing = '?'
    } cases[] = {
        {"ﾑｽﾒ"_sj, "ﾑｽﾒ", "ﾑｽﾒ"},     // half-width katakana, one byte each
        {"ｲﾄﾞｰ"_sj, "ｲﾄﾞｰ", "ｲﾄﾞｰ"},  // with sound marks
        {"125ｶｲ"_sj, "125ｶｲ", "125ｶｲ"},
        {" "_sj, " ", " "},
        {"移動回数０"_sj, "移動回数０", "移動回数０"},
        {"\x83\x5E", "タ", "タ"},                        // a trail byte below 0x80
        {"\\", "¥", "¥"},                                // the PC-98 font's yen sign
        {kana + "\x88", "ｱ", "ｱ?"},                      // a lead byte cut off at the end
        {"\x88 " + kana, " ｱ", "? ｱ"},                   // a lead byte before a byte that is no trail
        {"\x80\xA0\xFD\xFE\xFF" + kana, "ｱ", "?????ｱ"},  // bytes that stand for nothing
        {"\x85\x40" + kana, "ｱ", "?ｱ"},                  // a code with no character
        {"\x1B[16m" + kana, "[16mｱ", "?[16mｱ"},          // control codes
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc98::utf8OfShiftJis(c.sjis), c.utf8) << c.utf8;
        EXPECT_EQ(pc98::utf8OfShiftJis(c.sjis, U'?'), c.withQuestionMarks) << c.utf8;
    }
}

TEST(ShiftJis, EveryTwoByteCodeComesBackAsItsCharacter) {
    for (const sjis::JisPair& pair : sjis::jisTable) {
        const char bytes[] = {static_cast<char>(pair.code >> 8), static_cast<char>(pair.code & 0xFF)};
        char expected[8] = {};
        pc98::utf8Encode(pair.unicode, expected);
        ASSERT_EQ(pc98::utf8OfShiftJis(std::string_view(bytes, 2)), expected) << std::hex << pair.code;
    }
}

}  // namespace
