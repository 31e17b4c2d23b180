#include "placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace window {

void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.width << "x" << p.height << " at " << p.x << "," << p.y << ", scale " << p.scale << ", rows x"
         << p.rowRepeat << (p.smoothed ? ", smoothed" : "");
}

}  // namespace window

namespace {

using window::Placement;

struct Case {
    const char* name;
    int width, height;
    bool monitorAspect;
    Placement expected;
};

// x, y, width, height, scale, rowRepeat, smoothed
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
};

TEST(Placement, MinimumHeights) {
    EXPECT_EQ(window::minimumHeight(false), 400);
    EXPECT_EQ(window::minimumHeight(true), 480);
}

class Placements : public testing::TestWithParam<Case> {};

TEST_P(Placements, WholeFactorCentred) {
    const Case& c = GetParam();
    EXPECT_EQ(window::placementOf(c.width, c.height, c.monitorAspect), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, Placements, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return "window_" + std::to_string(info.index); });

}  // namespace
