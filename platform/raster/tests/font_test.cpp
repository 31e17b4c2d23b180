// SPDX-License-Identifier: MIT
// The glyphs: half-width and full-width characters as Unifont draws them,
// the NEC box glyphs and the win mark as the PC-98 draws them, and a glyph for every
// character the game's texts can hold.
#include <gtest/gtest.h>

#include "platform/raster/font.h"
#include "platform/sjis_literal.h"
#include "support.h"

using namespace rastertest;
using raster::Rasteriser;

namespace {

constexpr std::uint8_t White = attribute(7);

std::uint16_t wideCode(const char* sjis) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
}

}  // namespace

TEST(Glyphs, HalfWidthCharactersAreTheirFontRows) {
    struct Case {
        std::uint16_t code;
        std::uint32_t unicode;
    } cases[] = {
        {0xB1, 0xFF71},                              // ｱ, half-width katakana
        {0xDF, 0xFF9F},                              // ﾟ, the last of them
        {'A', 'A'},     {'@', '@'}, {0x5C, 0x00A5},  // the yen sign, as the PC-98 shows 0x5C
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.put(3, 2, c.code, White);
        Rasteriser picture;
        picture.update(screen.cells);
        EXPECT_EQ(cellDots(picture, 3, 2), inked(fontRows(c.unicode), 'w')) << "code " << c.code;
    }
}

TEST(Glyphs, FullWidthCharactersSpanTheirTwoCells) {
    struct Case {
        const char* sjis;
        std::uint32_t unicode;
    } cases[] = {
        {"娘"_sj, 0x5A18},
        {"移"_sj, 0x79FB},
        {"チ"_sj, 0x30C1},  // full-width katakana
        {"０"_sj, 0xFF10},  // full-width digit
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.putWide(40, 12, wideCode(c.sjis), White, White);
        Rasteriser picture;
        picture.update(screen.cells);
        EXPECT_EQ(cellDots(picture, 40, 12, 2), inked(fontRows(c.unicode), 'w')) << "U+" << std::hex << c.unicode;
    }
}

TEST(Glyphs, EachHalfOfAFullWidthCharacterTakesItsOwnCellsAttribute) {
    Screen screen;
    screen.putWide(10, 0, wideCode("娘"_sj), attribute(2), attribute(4, pc98::AttrVisible | pc98::AttrReverse));
    Rasteriser picture;
    picture.update(screen.cells);
    std::string font = fontRows(0x5A18);
    std::string left, right;
    for (int r = 0; r < 16; ++r) {
        left += font.substr(static_cast<std::size_t>(r * 17), 8) + '\n';
        std::string half = font.substr(static_cast<std::size_t>(r * 17 + 8), 8);
        for (char& c : half) c = c == '#' ? '.' : 'g';
        right += half + '\n';
    }
    EXPECT_EQ(cellDots(picture, 10, 0), inked(left, 'r'));
    EXPECT_EQ(cellDots(picture, 11, 0), right);
}

TEST(Glyphs, NecBoxGlyphsMakeAFrameThatJoinsExactly) {
    // ┌─┐ / │ │ / └─┘ of NEC box glyphs, two cells each, at the top left:
    // one unbroken line through the middle of the outer cells, from
    // (8, 7) to (40, 39), and no other dot.
    Screen screen;
    const std::uint16_t frame[3][3] = {{0x86AE, 0x86A2, 0x86B2}, {0x86A4, 0, 0x86A4}, {0x86B6, 0x86A2, 0x86BA}};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3; ++i) {
            if (frame[row][i] != 0) screen.putWide(2 * i, row, frame[row][i], White, White);
        }
    }
    Rasteriser picture;
    picture.update(screen.cells);
    std::string want;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            bool across = (y == 7 || y == 39) && x >= 8 && x <= 40;
            bool down = (x == 8 || x == 40) && y >= 7 && y <= 39;
            want += across || down ? 'w' : '.';
        }
        want += '\n';
    }
    EXPECT_EQ(dots(picture, 0, 0, 48, 48), want);
}

TEST(Glyphs, EveryCharacterTheGamesTextsCanHoldHasAGlyph) {
    // Every two-byte code of CP932 but the user-defined characters
    // (0xF040-0xF9FC), which have no shape until a program defines one.
    std::string missing;
    for (const sjis::JisPair& pair : sjis::jisTable) {
        raster::WideGlyph glyph;
        bool userDefined = pair.code >= 0xF040 && pair.code <= 0xF9FC;
        if (!userDefined && !raster::wideGlyph(pair.code, glyph) && missing.size() < 200) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, " %04X(U+%04X)", pair.code, pair.unicode);
            missing += buffer;
        }
    }
    for (std::uint16_t code : {0x86A2, 0x86A4, 0x86AE, 0x86B2, 0x86B6, 0x86BA}) {
        raster::WideGlyph glyph;
        if (!raster::wideGlyph(code, glyph)) missing += " box " + std::to_string(code);
    }
    for (int code = 0x20; code <= 0xDF; ++code) {
        raster::HalfGlyph glyph;
        if ((code < 0x7F || code > 0xA0) && !raster::halfGlyph(static_cast<std::uint16_t>(code), glyph)) {
            missing += " byte " + std::to_string(code);
        }
    }
    EXPECT_EQ(missing, "");
}

TEST(Glyphs, CodesWithoutACharacterShowBlank) {
    raster::WideGlyph wide;
    raster::HalfGlyph half;
    EXPECT_FALSE(raster::wideGlyph(0x86A0, wide));  // NEC row 12, not a box glyph
    EXPECT_FALSE(raster::wideGlyph(0x81AD, wide));  // a gap in row 2
    EXPECT_FALSE(raster::halfGlyph(0x1B, half));
    EXPECT_FALSE(raster::halfGlyph(0x8540, half));  // a two-byte code
    Screen screen;
    screen.putWide(0, 0, 0x81AD, White, White).put(2, 0, 0x07, White);
    Rasteriser picture;
    picture.update(screen.cells);
    std::string blank;
    for (int r = 0; r < 16; ++r) blank += std::string(24, '.') + '\n';
    EXPECT_EQ(cellDots(picture, 0, 0, 3), blank);
}

TEST(Glyphs, WinMarksAreTrianglesTheirCellsFullWidthAndFillTheOpening) {
    // "▼▼▼▼▼▼▼▼" as the win screen writes it in the box's 16-column
    // opening: each mark a solid triangle from the cell's left edge to its
    // right, so the marks meet along their top edge with no gap between.
    const char* mark =
        "................\n"
        "################\n"
        "################\n"
        ".##############.\n"
        ".##############.\n"
        "..############..\n"
        "..############..\n"
        "...##########...\n"
        "...##########...\n"
        "....########....\n"
        "....########....\n"
        ".....######.....\n"
        ".....######.....\n"
        "......####......\n"
        "......####......\n"
        ".......##.......\n";
    Screen screen;
    for (int i = 0; i < 8; ++i) screen.putWide(32 + 2 * i, 23, wideCode("▼"_sj), White, White);
    Rasteriser picture;
    picture.update(screen.cells);
    EXPECT_EQ(cellDots(picture, 32, 23, 2), inked(mark, 'w'));
    EXPECT_EQ(cellDots(picture, 46, 23, 2), inked(mark, 'w'));
    EXPECT_EQ(dots(picture, 32 * 8, 23 * 16 + 1, 128, 1), std::string(128, 'w') + '\n');
}
