// SPDX-License-Identifier: MIT
// The PC-98 text screen as the monitor showed it: the 80 x 25 cells of the
// console's screen memory drawn into a 640 x 400 picture of 8 x 16 cells,
// for a window, a web page and the tests.  Pure code: no host, no clock
// (the blink phase is handed in).
//
// The picture is 32-bit pixels, 640 to a row, top row first, each pixel the
// four bytes R, G, B, A (A always 255) in that order in memory, whatever
// the machine's byte order: an HTML canvas's ImageData, and SDL's
// SDL_PIXELFORMAT_RGBA32, take it as it is.  Only the eight pure text
// colours occur.
//
// Each cell is drawn the PC-98 way: its glyph's dots in the attribute's
// colour on black; secret text (visible bit clear) draws nothing, and a
// blinking cell draws no glyph in the blink's dark phase; underline sets dot
// row 15 and the vertical-line attribute dot x = 4; reverse then inverts
// all 8 x 16 dots, so a reversed cell is filled with the colour and its
// glyph black (a secret reversed cell is a solid block).  A full-width
// character's 16 x 16 glyph spans its two cells, each half drawn with its
// own cell's attribute.
//
//   raster::Rasteriser screen;
//   for (const raster::Rect& r : screen.update(console, raster::blinkShownAt(ms)))
//       upload(screen.rgba(), r);   // only what changed
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc98/text_console.h"

namespace raster {

inline constexpr int CellWidth = pc98::CellDotsWide;   // 8
inline constexpr int CellHeight = pc98::CellDotsTall;  // 16
inline constexpr int Width = pc98::ScreenDotsWide;     // 640
inline constexpr int Height = pc98::ScreenDotsTall;    // 400
inline constexpr int BytesPerPixel = 4;
inline constexpr int Stride = Width * BytesPerPixel;  // bytes a row

// Blinking text shows for one phase and is dark for the next.
inline constexpr std::uint64_t BlinkPhaseMs = 570;
// Whether blinking text shows at this time (milliseconds on any steady clock).
constexpr bool blinkShownAt(std::uint64_t milliseconds) { return (milliseconds / BlinkPhaseMs) % 2 == 0; }

struct Rgba {
    std::uint8_t red, green, blue, alpha;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
// The pure text colour of a PC-98 colour index (0 black, 1 blue, 2 red,
// 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white).
Rgba colourOf(int colourIndex);

// A rectangle of the picture in dots.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Rasteriser {
public:
    Rasteriser();

    // Brings the picture up to date with the screen memory: redraws the
    // cells that differ from the last picture (and blinking cells when the
    // phase changed), every cell the first time and after invalidate().
    // Returns the rectangles redrawn, each a run of whole cells, in order
    // from the top; none when nothing changed.  Valid until the next call.
    const std::vector<Rect>& update(const pc98::TextConsole& console, bool blinkShown = true);
    // The same from a row-major array of Columns * Rows cells.
    const std::vector<Rect>& update(const pc98::Cell* cells, bool blinkShown = true);

    // The next update draws every cell.
    void invalidate() { valid_ = false; }

    // Width * Height pixels of four bytes, Stride bytes a row.
    const std::uint8_t* rgba() const { return pixels_.data(); }
    // The colour index a dot shows (0-7).
    int colourIndexAt(int x, int y) const;

private:
    void drawCell(int column, int row, const pc98::Cell& cell, bool blinkShown);

    std::vector<std::uint8_t> pixels_;
    pc98::Cell drawn_[pc98::Columns * pc98::Rows];
    bool blinkShown_ = true;
    bool valid_ = false;
    std::vector<Rect> changed_;
};

}  // namespace raster
