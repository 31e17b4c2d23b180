// SPDX-License-Identifier: MIT
// How the PC-98 text screen looks on a Unicode display: Shift-JIS codes to
// Unicode, how wide each cell's text is there, the NEC box glyphs, and the
// eight text colours.  Host-free; used by the terminal renderer, the web
// page's row text, the Shift-JIS text conversion (shift_jis.h) and the
// screen dumps of tests.
#pragma once

#include <cstdint>

#include "text_console.h"

namespace pc98 {

// What one cell shows.  width 1 or 2 is the number of display columns the
// text takes from this cell on; width 0 marks the right half of a wide
// character, which its left half has drawn already.
struct Glyph {
    char utf8[8] {};
    int width = 1;
};

// The look of a cell.  Secret cells (visible bit clear) still report their
// character: whether to show it is the front end's matter.  Box glyphs come
// back as two one-column halves that join up with their neighbours.
//
// ambiguousWide: the terminal draws characters of ambiguous East Asian
// width (box drawing, shapes such as ▼, Greek, Cyrillic, most symbols) two
// columns wide.  A two-cell character of that kind is then the one
// character, width 2, with nothing after it; a box glyph is its own shape
// (┌ ┐ └ ┘ ─ │) on its left half and nothing on its right half, and the
// terminal's font joins it up across both columns.
Glyph glyphOf(const Cell& cell, bool ambiguousWide);
inline Glyph glyphOf(const Cell& cell) { return glyphOf(cell, false); }

// Unicode of a Shift-JIS code (one byte < 0x100, or lead * 256 + trail);
// 0 when it has none.
std::uint32_t unicodeOf(std::uint16_t code);

// Encodes a code point as UTF-8 into out (at least 5 bytes); returns the
// length.
int utf8Encode(std::uint32_t codePoint, char* out);

struct Rgb {
    std::uint8_t red, green, blue;
};
// The pure PC-98 text colour of a colour index (attribute >> 5).
Rgb rgbOf(int colourIndex);

}  // namespace pc98
