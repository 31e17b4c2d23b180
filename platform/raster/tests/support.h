// SPDX-License-Identifier: MIT
// Helpers of the rasteriser's tests: pictures of a few cells as text, the
// font's own rows read from Unifont's hex file, screens built cell by cell.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc98/text_console.h"
#include "platform/raster/rasteriser.h"

namespace rastertest {

// One character a dot, rows ended by '\n': '.' black, otherwise the colour
// letter k b r m g c y w (never 'k': black is '.').
std::string dots(const raster::Rasteriser& picture, int x, int y, int width, int height);
// The dots of one cell (0-based column and row).
std::string cellDots(const raster::Rasteriser& picture, int column, int row, int cells = 1);

// A glyph's rows straight from Unifont's hex file (8 or 16 dots wide), with
// '#' for a set dot and '.' for a clear one.
std::string fontRows(std::uint32_t unicode);
// Turns '#' into the colour letter, for comparing with dots().
std::string inked(std::string rows, char colour);

// PC-98 attribute of a colour index with these flags.
constexpr std::uint8_t attribute(int colourIndex, std::uint8_t flags = pc98::AttrVisible) {
    return static_cast<std::uint8_t>(colourIndex << 5 | flags);
}

// A screen of blanks in the normal attribute, set cell by cell (0-based).
struct Screen {
    pc98::Cell cells[pc98::Columns * pc98::Rows];
    Screen& put(int column, int row, std::uint16_t code, std::uint8_t attr,
                pc98::CellPart part = pc98::CellPart::Single) {
        cells[row * pc98::Columns + column] = pc98::Cell {code, attr, part};
        return *this;
    }
    // A two-cell character, each half in its own attribute.
    Screen& putWide(int column, int row, std::uint16_t code, std::uint8_t left, std::uint8_t right) {
        put(column, row, code, left, pc98::CellPart::WideLeft);
        return put(column + 1, row, code, right, pc98::CellPart::WideRight);
    }
};

}  // namespace rastertest
