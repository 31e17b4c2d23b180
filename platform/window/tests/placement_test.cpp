// SPDX-License-Identifier: MIT
#include "placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/raster/rasteriser.h"
#include "tests/support/case_names.h"

namespace window {

// Pins where the game's picture lies in a window, how its dots become screen pixels, which dot
// lies under the pointer and what size the window opens at. The placement rows are plain numbers,
// while the scaling tests draw a generated picture through scaleWhole, which takes its Placement
// from placementOf and hands it to scaleArea, and compare the result with the source dots. The
// pointer test asks dotAt about that same Placement, so drawing and pointing are held to one
// geometry. PrintTo makes a Placement readable when an expectation fails.
void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.width << "x" << p.height << " at " << p.x << "," << p.y << ", scale " << p.scale << ", rows x"
         << p.rowRepeat << (p.smoothed ? ", smoothed" : "") << (p.fill ? ", filled" : "");
}

}  // namespace window

namespace {

using window::Placement;

// A window and the Placement it must give. fill here is the argument for placementOf, while the
// last value inside expected is what the result must carry, so a filling row sets both. Filling
// 1366 x 768 gives 768 * 640 / 400 = 1228 columns, with (1366 - 1228) / 2 = 69 to the left.
struct Case {
    const char* name;
    int width, height;
    bool monitorAspect;
    Placement expected;
    bool fill = false;
};

// x, y, width, height, scale, rowRepeat, smoothed, fill
// clang-format off
const Case cases[] = {
    {"square dots at scale 1", 640, 400, false, {0, 0, 640, 400, 1, 1, false}},
    {"square dots at scale 2", 1280, 800, false, {0, 0, 1280, 800, 2, 2, false}},
    {"the narrower side sets the scale", 1400, 900, false, {60, 50, 1280, 800, 2, 2, false}},
    {"short of the next factor stays on this one", 1919, 1199, false, {319, 199, 1280, 800, 2, 2, false}},
    {"full HD", 1920, 1080, false, {320, 140, 1280, 800, 2, 2, false}},
    {"smaller than the picture still scale 1", 600, 300, false, {-20, -50, 640, 400, 1, 1, false}},
    {"4:3 at scale 1: 480 rows from 800", 640, 480, true, {0, 0, 640, 480, 1, 2, true}},
    {"4:3 at scale 2: 960 rows from 1200", 1280, 960, true, {0, 0, 1280, 960, 2, 3, true}},
    {"4:3 in the window of scale 2 at 1:1", 1280, 800, true, {320, 160, 640, 480, 1, 2, true}},
    {"4:3 at scale 5: rows repeated 6 times, nothing smoothed", 3200, 2400, true,
     {0, 0, 3200, 2400, 5, 6, false}},
    {"4:3 in full HD: scale 2, letterboxed", 1920, 1080, true, {320, 60, 1280, 960, 2, 3, true}},
    {"4:3 on a 4K screen", 3840, 2160, true, {640, 120, 2560, 1920, 4, 5, true}},
    {"filling a 1366 x 768 screen", 1366, 768, false, {69, 0, 1228, 768, 1, 1, false, true}, true},
    {"filling a window wider than tall", 1280, 1000, false, {0, 100, 1280, 800, 2, 1, false, true}, true},
    {"filling with 4:3 dots", 1366, 768, true, {171, 0, 1024, 768, 1, 1, false, true}, true},
    {"filling never below scale 1", 600, 300, false, {-20, -50, 640, 400, 1, 1, false, true}, true},
};
// clang-format on

TEST(Placement, MinimumHeights) {
    EXPECT_EQ(window::minimumHeight(false), 400);
    // 400 dot rows at 1.2 screen rows each: the height 4:3 dots need at scale 1, which start gives
    // SDL as the window's minimum.
    EXPECT_EQ(window::minimumHeight(true), 480);
}

// GoogleTest finds this through the namespace of its argument, so it has to stay beside Case;
// without it a parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Placements : public testing::TestWithParam<Case> {};

// The factor is the smaller of the two whole quotients: 1400 / 640 and 900 / 400 both give 2,
// leaving margins of (1400 - 1280) / 2 = 60 and (900 - 800) / 2 = 50. A window smaller than the
// picture keeps scale 1 with negative margins, (600 - 640) / 2 = -20. 4:3 dots need 480 rows a
// factor, so 1280 x 800 falls back to scale 1. Unless filling, their rowRepeat is 1.2 times the
// scale rounded up: 2.4 gives 3, and those 1200 rows are smoothed to 960.
TEST_P(Placements, WholeFactorCentred) {
    const Case& c = GetParam();
    EXPECT_EQ(window::placementOf(c.width, c.height, c.monitorAspect, c.fill), c.expected) << c.name;
}

// GoogleTest wants unique test names of letters, digits and underscores, while the rows' names
// hold spaces and colons, so they go through caseName first.
INSTANTIATE_TEST_SUITE_P(Windows, Placements, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.name); });

// A picture whose every dot differs from its neighbours: red its column,
// green its row, blue both.
std::vector<std::uint8_t> testPicture() {
    std::vector<std::uint8_t> dots(raster::Stride * raster::Height);
    for (int y = 0; y < raster::Height; ++y) {
        for (int x = 0; x < raster::Width; ++x) {
            std::uint8_t* d = &dots[y * raster::Stride + x * raster::BytesPerPixel];
            // The casts wrap at 256, so neighbours differ but the picture repeats: in one column,
            // rows 256 apart are equal in all four bytes. A search for a row by its colour has to
            // allow for that.
            d[0] = static_cast<std::uint8_t>(x * 7);
            d[1] = static_cast<std::uint8_t>(y * 13);
            d[2] = static_cast<std::uint8_t>((x + y) * 5);
            d[3] = 255;
        }
    }
    return dots;
}

// A picture drawn at its placement's size, its rows packed at p.width * 4 bytes without padding.
// at counts from the picture's own corner, not the window's, and does not check its range.
struct Scaled {
    Placement p;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* at(int x, int y) const { return &pixels[(y * p.width + x) * 4]; }
};

Scaled scaleWhole(const std::vector<std::uint8_t>& dots, int width, int height, bool monitorAspect, bool fill = false) {
    Scaled s {window::placementOf(width, height, monitorAspect, fill), {}};
    s.pixels.assign(s.p.width * s.p.height * 4, 0);
    window::Area all =
        window::scaleArea(dots.data(), s.p, {0, 0, raster::Width, raster::Height}, s.pixels.data(), s.p.width * 4);
    // The area is relative to the picture, so it starts at 0,0 even where the margins are not
    // zero. EXPECT and not ASSERT, because ASSERT can only leave a function that returns void.
    EXPECT_EQ(all, (window::Area {0, 0, s.p.width, s.p.height}));
    return s;
}

bool same(const std::uint8_t* a, const std::uint8_t* b) { return std::equal(a, a + 4, b); }

TEST(Scaling, SquareDotsAreWholeBlocksOfTheirDot) {
    std::vector<std::uint8_t> dots = testPicture();
    Scaled s = scaleWhole(dots, 1920, 1200, false);  // scale 3
    // The divisions by 3 below hold for this scale only, so another one ends the test here.
    ASSERT_EQ(s.p.scale, 3);
    for (int y = 0; y < s.p.height; ++y) {
        for (int x = 0; x < s.p.width; ++x) {
            ASSERT_TRUE(same(s.at(x, y), &dots[(y / 3) * raster::Stride + (x / 3) * 4])) << x << "," << y;
        }
    }
}

// Filling the window: every screen pixel shows the dot its place falls in,
// so each dot is one of two neighbouring widths and heights, never blended.
TEST(Scaling, FilledDotsAreSharpAndOfTwoNeighbouringSizes) {
    std::vector<std::uint8_t> dots = testPicture();
    for (bool monitorAspect : {false, true}) {
        Scaled s = scaleWhole(dots, 1366, 768, monitorAspect, true);
        std::vector<int> widths(raster::Width), heights(raster::Height);
        for (int y = 0; y < s.p.height; ++y) {
            // Rounding down gives the dot row a screen row falls in: with 768 rows for 400, rows 0
            // and 1 show dot row 0, and row 2 shows 2 * 400 / 768 = 1.
            int row = y * raster::Height / s.p.height;
            ++heights[row];
            for (int x = 0; x < s.p.width; ++x) {
                int column = x * raster::Width / s.p.width;
                // Every screen row has the same columns, so they are counted on the first one
                // only.
                if (y == 0) ++widths[column];
                ASSERT_TRUE(same(s.at(x, y), &dots[row * raster::Stride + column * 4])) << x << "," << y;
            }
        }
        for (const std::vector<int>* sizes : {&widths, &heights}) {
            auto [least, most] = std::minmax_element(sizes->begin(), sizes->end());
            // At least one pixel each: no dot column or row is dropped.
            EXPECT_GE(*least, 1);
            EXPECT_LE(*most - *least, 1) << (monitorAspect ? "4:3" : "square");
        }
    }
}

// The dot under each pixel of the window is the dot the pixel shows (at a
// whole scale and filling the window exactly; with the 4:3 dots, whose rows
// are brought to height, a row next to it at most), and outside the picture
// a dot off the screen.
TEST(PointerDots, EachPixelGivesTheDotItShows) {
    std::vector<std::uint8_t> dots = testPicture();
    struct Window {
        int width, height;
        bool monitorAspect, fill;
    };
    for (Window w :
         {Window {640, 400, false, false}, Window {1400, 900, false, false}, Window {1920, 1200, false, false},
          Window {1366, 768, false, true}, Window {1366, 768, true, true}, Window {640, 480, true, false},
          Window {1280, 960, true, false}, Window {3200, 2400, true, false}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height) + (w.monitorAspect ? " 4:3" : "") +
                     (w.fill ? " fill" : ""));
        Scaled s = scaleWhole(dots, w.width, w.height, w.monitorAspect, w.fill);
        // Without smoothing a screen row comes from a single dot row, so only d.y itself may
        // match.
        const bool rowsExact = !s.p.smoothed;
        int wrong = 0;
        for (int y = 0; y < s.p.height; y += 3) {
            for (int x = 0; x < s.p.width; x += 5) {
                // dotAt takes window coordinates and at takes picture coordinates, hence the
                // margins added here alone.
                window::Dot d = window::dotAt(s.p, s.p.x + x, s.p.y + y);
                ASSERT_TRUE(d.x >= 0 && d.x < raster::Width && d.y >= 0 && d.y < raster::Height) << x << "," << y;
                bool shows = false;
                for (int row = std::max(0, d.y - 1); row <= std::min(raster::Height - 1, d.y + 1); ++row) {
                    if (rowsExact && row != d.y) continue;
                    shows = shows || same(s.at(x, y), &dots[row * raster::Stride + d.x * 4]);
                }
                // A row blended from two shows neither exactly.
                bool blended = !rowsExact && !shows;
                if (!shows && !blended) ++wrong;
                if (rowsExact && !shows) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        // One pixel outside must not round back in: at scale 2 a plain -1 / 2 is 0 in C++, a dot
        // on the screen. In the 1400 x 900 window, x 59 gives -1, and 1340,850 gives 640,400, just
        // past the last dot.
        EXPECT_EQ(window::dotAt(s.p, s.p.x - 1, s.p.y).x, -1);
        EXPECT_EQ(window::dotAt(s.p, s.p.x, s.p.y - 1).y, -1);
        EXPECT_EQ(window::dotAt(s.p, s.p.x + s.p.width, s.p.y + s.p.height),
                  (window::Dot {raster::Width, raster::Height}));
    }
}

TEST(Scaling, MonitorAspectAtScaleFiveRepeatsEachRowSixTimes) {
    std::vector<std::uint8_t> dots = testPicture();
    Scaled s = scaleWhole(dots, 3200, 2400, true);
    for (int y = 0; y < s.p.height; ++y) {
        // 5 * 1.2 is a whole 6, so nothing is blended: row 13 shows dot row 2, and column 17 lies
        // in dot column 3.
        ASSERT_TRUE(same(s.at(17, y), &dots[(y / 6) * raster::Stride + (17 / 5) * 4])) << y;
    }
}

TEST(Scaling, MonitorAspectBlendsOnlyWhereTwoDotRowsMeet) {
    std::vector<std::uint8_t> dots = testPicture();
    Scaled s = scaleWhole(dots, 1280, 960, true);  // 400 rows shown as 960
    int pure = 0, blended = 0, lastRow = 0;
    for (int y = 0; y < s.p.height; ++y) {
        // Green counts the dot row by 13s: a pure row is one dot row's.
        int green = s.at(0, y)[1];
        int row = -1;
        // Starting at the last row found, not at 0, keeps dot row 256 from being taken for its
        // equal, row 0.
        for (int r = lastRow; r < raster::Height && row < 0; ++r) {
            if (same(s.at(0, y), &dots[r * raster::Stride])) row = r;
        }
        if (row >= 0) {
            EXPECT_GE(row, lastRow) << y;  // rows in order, none skipped over
            EXPECT_LE(row, lastRow + 1) << y;
            lastRow = row;
            ++pure;
        } else {
            // Between the dot row above and the next.
            int above = dots[lastRow * raster::Stride + 1], below = dots[(lastRow + 1) * raster::Stride + 1];
            // The smaller and larger are sorted out because green wraps: dot row 19 has 247 and
            // row 20 has 260 - 256 = 4.
            EXPECT_TRUE((green >= std::min(above, below) && green <= std::max(above, below))) << y;
            ++blended;
        }
    }
    // As the row found never moves by more than one, ending on the last means every dot row was
    // shown pure somewhere.
    EXPECT_EQ(lastRow, raster::Height - 1);
    // 2.4 screen rows a dot row: at most one blended row where two meet.
    EXPECT_LE(blended, raster::Height);
    EXPECT_GE(pure, s.p.height - raster::Height);
}

// Redrawing a changed area gives what a whole redraw gives, and the area
// returned holds every pixel that differs.
TEST(Scaling, AChangedAreaRedrawsEveryPixelItShowsIn) {
    // The low bit of mode picks 4:3 dots and the high one filling, which gives all four
    // combinations.
    for (int mode = 0; mode < 4; ++mode) {
        bool monitorAspect = mode % 2 == 1, fill = mode >= 2;
        for (int width : {640, 1280, 1366, 1920}) {
            std::vector<std::uint8_t> dots = testPicture();
            Scaled before = scaleWhole(dots, width, width * 3 / 4, monitorAspect, fill);
            window::Area changed {80, 97, 16, 3};
            for (int y = changed.y; y < changed.y + changed.height; ++y) {
                for (int x = changed.x; x < changed.x + changed.width; ++x) {
                    // Flipping every bit of blue changes each dot of the area whatever its value
                    // was.
                    dots[y * raster::Stride + x * 4 + 2] ^= 0xFF;
                }
            }
            Scaled after = scaleWhole(dots, width, width * 3 / 4, monitorAspect, fill);
            Scaled step = before;
            // Only the changed area is drawn, over a copy of the old pixels, so anything scaleArea
            // leaves stale shows up against the whole redraw.
            window::Area drawn = window::scaleArea(dots.data(), step.p, changed, step.pixels.data(), step.p.width * 4);
            EXPECT_EQ(step.pixels, after.pixels) << width << (monitorAspect ? " 4:3" : "") << (fill ? " filled" : "");
            for (int y = 0; y < after.p.height; ++y) {
                for (int x = 0; x < after.p.width; ++x) {
                    // The area may be larger than the difference but not smaller, since the window
                    // sends out only the areas returned.
                    if (!same(before.at(x, y), after.at(x, y))) {
                        ASSERT_TRUE(x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                    y < drawn.y + drawn.height)
                            << x << "," << y << " at " << width << (monitorAspect ? " 4:3" : "");
                    }
                }
            }
        }
    }
}

// ZOMO_WINDOW_SCALE and the window's size at opening.
TEST(ScaleSetting, ReadFromItsText) {
    using Kind = window::ScaleSetting::Kind;
    // Null stands for the variable unset. Null and empty text count as valid; a bad text also
    // gives Fit but with valid false, on which scaleSetting prints a warning with the text.
    struct {
        const char* text;
        window::ScaleSetting expected;
    } cases[] = {
        {nullptr, {Kind::Fit, 0, true}}, {"", {Kind::Fit, 0, true}},      {"1", {Kind::Whole, 1, true}},
        {"8", {Kind::Whole, 8, true}},   {"fill", {Kind::Fill, 0, true}}, {"9", {Kind::Fit, 0, false}},
        {"0", {Kind::Fit, 0, false}},    {"2x", {Kind::Fit, 0, false}},   {"Fill", {Kind::Fit, 0, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window::scaleSettingOf(c.text), c.expected) << (c.text ? c.text : "unset");
    }
}

// Fit takes the smaller whole quotient: 1920 / 640 = 3 and 1048 / 400 = 2 give 1280 x 800. A
// factor asked for is kept even when its 800 rows exceed the 768 usable. Filling keeps the
// picture's shape, 1048 * 640 / 400 = 1676 columns.
TEST(OpeningSize, TheLargestWholeFactorTheDesktopHoldsUnlessAsked) {
    using Kind = window::ScaleSetting::Kind;
    const window::ScaleSetting fit {}, fill {Kind::Fill, 0, true}, two {Kind::Whole, 2, true};
    struct {
        const char* name;
        window::ScaleSetting setting;
        int usableWidth, usableHeight;
        bool monitorAspect;
        window::Size expected;
    } cases[] = {
        {"1366 x 768: scale 1", fit, 1366, 768, false, {640, 400}},
        {"1366 x 768 asked for 2", two, 1366, 768, false, {1280, 800}},
        {"full HD less a panel: scale 2", fit, 1920, 1048, false, {1280, 800}},
        {"exactly the size of scale 2", fit, 1280, 800, false, {1280, 800}},
        {"a 4K screen: scale 5", fit, 3840, 2160, false, {3200, 2000}},
        {"4:3 dots on full HD: scale 2", fit, 1920, 1048, true, {1280, 960}},
        {"4:3 dots on 1366 x 768: scale 1", fit, 1366, 768, true, {640, 480}},
        {"smaller than the picture: scale 1", fit, 600, 380, false, {640, 400}},
        {"filling 1366 x 768", fill, 1366, 768, false, {1228, 768}},
        {"filling full HD less a panel", fill, 1920, 1048, false, {1676, 1048}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window::openingSize(c.setting, c.usableWidth, c.usableHeight, c.monitorAspect), c.expected) << c.name;
    }
}

}  // namespace
