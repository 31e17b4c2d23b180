// SPDX-License-Identifier: MIT
// Where the 640 × 400 picture goes in the window, and how it is scaled
// into it:
// by the largest whole factor that fits, centred, black around it.  With
// the monitor's proportions (4:3, each dot 1 wide by 1.2 high, 640 × 400
// shown as 640 × 480) the columns still take a whole factor; the rows are
// first repeated by the whole factor just above the height wanted, and that
// picture is then brought down to the height smoothly, so each dot row stays
// sharp but for the one screen row where two meet.  Filling the window
// instead, the picture takes the largest size of its proportions that fits,
// each dot one of two neighbouring widths (and heights), sharp-edged.  And
// the window's size at opening.  Pure arithmetic, no SDL.
#pragma once

#include <cstdint>

namespace window {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;  // the picture's place in the window
    int scale = 1;                            // the whole factor of the columns
    int rowRepeat = 1;                        // each row repeated this often first
    // The picture drawn at scale × rowRepeat before it is brought to height:
    // false when that already is the height (square dots, or 4:3 at a scale
    // of 5, 10, ...), and the picture goes straight in.
    bool smoothed = false;
    // The picture fills the window at a factor that need not be whole: dot
    // column x * width / 640 is shown from screen column x * 640 / width on
    // (and the same for rows), each dot one of two neighbouring widths.
    bool fill = false;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The smallest window the picture fits at scale 1.
int minimumHeight(bool monitorAspect);

Placement placementOf(int windowWidth, int windowHeight, bool monitorAspect, bool fill = false);

// ZOMO_WINDOW_SCALE: unset or empty, the largest whole factor that fits the
// desktop; 1 to 8, that factor; "fill", the largest size that fits, the
// picture filling the window at whatever factor it takes.  Anything else
// is not valid, and the largest whole factor that fits is taken.
struct ScaleSetting {
    enum class Kind { Fit, Whole, Fill } kind = Kind::Fit;
    int scale = 0;  // for Whole
    bool valid = true;
    friend bool operator==(const ScaleSetting&, const ScaleSetting&) = default;
};
ScaleSetting scaleSettingOf(const char* text);

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The window's size when it opens, on a desktop whose usable area (the
// screen less its panels) is this large: never below the picture at scale
// 1, and never larger than the area unless a whole factor asked for is.
Size openingSize(ScaleSetting setting, int usableWidth, int usableHeight, bool monitorAspect);

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Area&, const Area&) = default;
};

// Draws an area of the picture (its dots, 640 × 400 pixels of R G B A as
// the rasteriser keeps them) scaled as placed into `out`, the picture at
// the window's size (p.width × p.height pixels of R G B A, outStride bytes
// a row, its top left at the placement's x, y), and returns the area of
// `out` it redrew: every pixel that any of those dots shows in.
Area scaleArea(const std::uint8_t* dots, const Placement& p, Area changed, std::uint8_t* out, int outStride);

}  // namespace window
