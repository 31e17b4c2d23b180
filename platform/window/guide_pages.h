// SPDX-License-Identifier: MIT
// The guide (platform/guide/guide.h) laid out as pages of the PC-98 text
// screen, 80 x 25 cells of the console's kind, for the window to draw with
// the rasteriser's glyphs over the game's picture: a title bar with the
// guide's key in its corner and the page's number, the guide's sections
// flowed onto the pages (a section moves on whole to the next page where
// the rest of one cannot hold it), the cell maps of the three layouts as
// 4 x 5 boxes of keys, the one in force marked, and a last row that says
// how to turn the pages, switch the language and go back to the game.
// Pure: no SDL.
#pragma once

#include <vector>

#include "platform/guide/guide.h"
#include "platform/pc98/text_console.h"

namespace window {

struct GuidePage {
    pc98::Cell cells[pc98::Cells];
};

std::vector<GuidePage> guidePages(guide::Language language, int layoutInForce);

// The cells of a text written from a column (1-based) of a row, in an
// attribute: ASCII and half-width katakana one cell each, every other
// character its Shift-JIS code over two cells ("?" for one Shift-JIS has
// not); nothing past column 80.
void writeText(GuidePage& page, int column, int row, const char* utf8, std::uint8_t attribute);

}  // namespace window
