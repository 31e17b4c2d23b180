// SPDX-License-Identifier: MIT
// The rasteriser: colours, the attribute byte dot by dot, and which cells
// it redraws.
#include <gtest/gtest.h>

#include <cstring>

#include "support.h"

using namespace rastertest;
using raster::Rasteriser;
using raster::Rect;

namespace {

// Flags for attribute(), which puts the colour index in the three bits above them: colour 5 gives
// 0xA0 | flags.
constexpr std::uint8_t Visible = pc98::AttrVisible;
constexpr std::uint8_t Reverse = pc98::AttrReverse;
constexpr std::uint8_t Underline = pc98::AttrUnderline;
constexpr std::uint8_t VerticalLine = pc98::AttrVerticalLine;
constexpr std::uint8_t Blink = pc98::AttrBlink;

// The font rows of 'A' with dot row 15 and/or dot x = 4 set, in a colour,
// reversed if asked: what a cell of 'A' should show.
std::string expectedA(bool glyph, bool underline, bool verticalLine, bool reverse, char colour) {
    // Without the glyph the start is sixteen blank rows in the same shape as the font's, eight
    // dots and a newline, so the loop below serves both.
    std::string rows = glyph ? fontRows('A') : [] {
        std::string blank;
        for (int r = 0; r < 16; ++r) blank += "........\n";
        return blank;
    }();
    for (int r = 0; r < 16; ++r) {
        for (int x = 0; x < 8; ++x) {
            // A row is nine characters with its newline, so dot x = 4 of row 15 is at 15 * 9 + 4 =
            // 139. The newlines are never touched, as x stops at 7.
            char& dot = rows[static_cast<std::size_t>(r * 9 + x)];
            if ((underline && r == 15) || (verticalLine && x == 4)) dot = '#';
            // Must come after the lines are set: they are inverted along with the glyph, so an
            // underline in a reversed cell comes out as a black row.
            if (reverse) dot = dot == '#' ? '.' : '#';
        }
    }
    return inked(rows, colour);
}

}  // namespace

TEST(Rasteriser, TheEightColoursArePureAndOpaque) {
    const raster::Rgba want[8] = {{0, 0, 0, 255},   {0, 0, 255, 255},   {255, 0, 0, 255},   {255, 0, 255, 255},
                                  {0, 255, 0, 255}, {0, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}};
    Screen screen;
    for (int colour = 0; colour < 8; ++colour) screen.put(colour, 0, ' ', attribute(colour, Visible | Reverse));
    Rasteriser picture;
    picture.update(screen.cells);
    // Reads the raw bytes rather than colourIndexAt, so the channel order and the alpha are tested
    // along with the colour.
    for (int colour = 0; colour < 8; ++colour) {
        EXPECT_EQ(raster::colourOf(colour), want[colour]) << colour;
        // a reversed blank is a block of its colour, every dot in R G B A order
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                // For colour 2, x = 3, y = 1 the offset is 2560 + (16 + 3) * 4 = 2636 bytes.
                const std::uint8_t* p = picture.rgba() + y * raster::Stride + (colour * 8 + x) * 4;
                ASSERT_EQ((raster::Rgba {p[0], p[1], p[2], p[3]}), want[colour]) << colour << " at " << x << "," << y;
            }
        }
    }
    // an untouched cell is black, opaque
    const std::uint8_t* p = picture.rgba() + 300 * raster::Stride + 600 * 4;
    // Dot (600, 300) belongs to cell (75, 18), well away from the eight cells written in row 0.
    EXPECT_EQ((raster::Rgba {p[0], p[1], p[2], p[3]}), (raster::Rgba {0, 0, 0, 255}));
}

// Clearing the visible bit drops the glyph and both lines, while the dark blink phase drops only
// the glyph and keeps an underline. Reverse works in either case, on whatever dots are left.
TEST(Rasteriser, AttributesDrawTheCellAsThePc98Does) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        bool blinkShown;
        // The four flags handed to expectedA are, in order, glyph, underline, vertical line and
        // reverse.
        std::string want;
    } cases[] = {
        {"normal", Visible, true, expectedA(true, false, false, false, 'c')},
        {"reverse: filled, glyph black", Visible | Reverse, true, expectedA(true, false, false, true, 'c')},
        {"secret: nothing", 0, true, expectedA(false, false, false, false, 'c')},
        {"secret reversed: a solid block", Reverse, true, expectedA(false, false, false, true, 'c')},
        {"secret underlined: nothing", Underline | VerticalLine, true, expectedA(false, false, false, false, 'c')},
        {"underline on dot row 15", Visible | Underline, true, expectedA(true, true, false, false, 'c')},
        {"vertical line at dot x = 4", Visible | VerticalLine, true, expectedA(true, false, true, false, 'c')},
        {"underline reversed", Visible | Underline | Reverse, true, expectedA(true, true, false, true, 'c')},
        {"both lines", Visible | Underline | VerticalLine, true, expectedA(true, true, true, false, 'c')},
        {"blink, shown phase", Visible | Blink, true, expectedA(true, false, false, false, 'c')},
        {"blink, dark phase", Visible | Blink, false, expectedA(false, false, false, false, 'c')},
        {"blink, dark phase, underlined", Visible | Blink | Underline, false,
         expectedA(false, true, false, false, 'c')},
        {"blink, dark phase, reversed", Visible | Blink | Reverse, false, expectedA(false, false, false, true, 'c')},
        {"no blink, dark phase", Visible, false, expectedA(true, false, false, false, 'c')},
    };
    for (const Case& c : cases) {
        Screen screen;
        // The last cell of the array, 24 * 80 + 79 = 1999, so the bottom right corner of the
        // picture is exercised too.
        screen.put(79, 24, 'A', attribute(5, c.flags));  // cyan, bottom right
        Rasteriser picture;
        picture.update(screen.cells, c.blinkShown);
        EXPECT_EQ(cellDots(picture, 79, 24), c.want) << c.name;
    }
}

// The times sit on both sides of each change: 569 / 570 is 0 and 1139 / 570 is 1, while 570 and
// 1140 are the first milliseconds of phases 1 and 2. Even phases show the text.
TEST(Rasteriser, BlinkPhasesFollowTheTimeHandedIn) {
    EXPECT_TRUE(raster::blinkShownAt(0));
    EXPECT_TRUE(raster::blinkShownAt(569));
    EXPECT_FALSE(raster::blinkShownAt(570));
    EXPECT_FALSE(raster::blinkShownAt(1139));
    EXPECT_TRUE(raster::blinkShownAt(1140));
}

TEST(RedrawnCells, TheFirstPictureIsWholeAndAnUnchangedScreenRedrawsNothing) {
    pc98::TextConsole console;
    Rasteriser picture;
    // All 25 rows have the same full span, so they are reported joined as one rectangle.
    EXPECT_EQ(picture.update(console), (std::vector<Rect> {{0, 0, 640, 400}}));
    EXPECT_TRUE(picture.update(console).empty());
    picture.invalidate();
    EXPECT_EQ(picture.update(console), (std::vector<Rect> {{0, 0, 640, 400}}));
}

TEST(RedrawnCells, OneCellWrittenRedrawsOnlyThatCell) {
    pc98::TextConsole console;
    Rasteriser picture;
    picture.update(console);
    // A copy, since rgba() points into the picture's own pixels, which the next update draws over.
    std::vector<std::uint8_t> before(picture.rgba(), picture.rgba() + raster::Stride * raster::Height);

    // The console counts columns and rows from 1, so this is cell (29, 4) counted from 0, with its
    // top left dot at (232, 64).
    console.moveCursor(30, 5);
    console.writeText("X", 1);
    ASSERT_EQ(picture.update(console), (std::vector<Rect> {{29 * 8, 4 * 16, 8, 16}}));
    // and every dot outside it is as it was
    for (int y = 0; y < raster::Height; ++y) {
        for (int x = 0; x < raster::Width; ++x) {
            bool inside = x >= 232 && x < 240 && y >= 64 && y < 80;
            if (inside) continue;
            ASSERT_EQ(
                std::memcmp(picture.rgba() + y * raster::Stride + x * 4, before.data() + y * raster::Stride + x * 4, 4),
                0)
                << x << "," << y;
        }
    }
    // the same character again changes nothing
    console.moveCursor(30, 5);
    console.writeText("X", 1);
    // What counts is the cell's contents compared with those last drawn, not that it was written
    // to.
    EXPECT_TRUE(picture.update(console).empty());
}

TEST(RedrawnCells, RunsOfCellsBecomeRectangles) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // 0-based column, row
        // Cells side by side join into a run, and a run joins the one above only when both cover
        // the same columns in adjoining rows. Columns 3 to 4 in rows 1 to 3 thus give x = 24, y =
        // 16, 16 wide and 48 tall.
        std::vector<Rect> want;
    } cases[] = {
        {"a run in a row", {{3, 1}, {4, 1}, {5, 1}}, {{24, 16, 24, 16}}},
        {"two runs in a row", {{3, 1}, {6, 1}}, {{24, 16, 8, 16}, {48, 16, 8, 16}}},
        {"the same run in rows one under another",
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}, {3, 3}, {4, 3}},
         {{24, 16, 16, 48}}},
        {"runs of different spans", {{3, 1}, {3, 2}, {4, 2}}, {{24, 16, 8, 16}, {24, 32, 16, 16}}},
        {"the same run in rows apart", {{3, 1}, {3, 3}}, {{24, 16, 8, 16}, {24, 48, 8, 16}}},
        {"the last column", {{79, 24}}, {{632, 384, 8, 16}}},
    };
    for (const Case& c : cases) {
        Screen screen;
        Rasteriser picture;
        // Uses up the whole first picture; without it the next update would report the full screen
        // instead of the cells put below.
        picture.update(screen.cells);
        for (auto [column, row] : c.cells) screen.put(column, row, '#', attribute(6));
        EXPECT_EQ(picture.update(screen.cells), c.want) << c.name;
    }
}

TEST(RedrawnCells, AFullWidthCharacterRedrawsItsTwoCells) {
    pc98::TextConsole console;
    Rasteriser picture;
    picture.update(console);
    console.moveCursor(11, 3);
    console.writeText("\x96\xBA", 2);  // 娘
    // Column 11, row 3 counted from 1 starts at dot (80, 32); the two halves form one run 16 dots
    // wide.
    EXPECT_EQ(picture.update(console), (std::vector<Rect> {{80, 32, 16, 16}}));
}

TEST(RedrawnCells, ABlinkPhaseRedrawsOnlyTheBlinkingCells) {
    Screen screen;
    // Only 'A' blinks. 'B' has the default flag alone and must stay out of the rectangles.
    screen.put(2, 2, 'A', attribute(7, Visible | Blink)).put(5, 2, 'B', attribute(7));
    Rasteriser picture;
    picture.update(screen.cells, true);
    EXPECT_EQ(picture.update(screen.cells, false), (std::vector<Rect> {{16, 32, 8, 16}}));
    // The phase is the same as in the last call, so even the blinking cell is left alone.
    EXPECT_TRUE(picture.update(screen.cells, false).empty());
    EXPECT_EQ(picture.update(screen.cells, true), (std::vector<Rect> {{16, 32, 8, 16}}));

    // With no blinking cell on the screen, a change of phase redraws nothing.
    Screen steady;
    Rasteriser still;
    still.update(steady.cells, true);
    EXPECT_TRUE(still.update(steady.cells, false).empty());
}
