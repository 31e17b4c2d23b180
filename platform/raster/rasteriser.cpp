// SPDX-License-Identifier: MIT
#include "rasteriser.h"

#include <cstring>
#include <type_traits>

#include "font.h"

namespace raster {

namespace {

constexpr int Columns = pc98::Columns;
constexpr int Rows = pc98::Rows;
static_assert(std::has_unique_object_representations_v<pc98::Cell>, "cells are compared byte for byte");

// The 8 dots of one row of a cell's glyph, leftmost in the top bit.
void glyphRows(const pc98::Cell& cell, std::uint8_t rows[CellHeight]) {
    if (cell.part == pc98::CellPart::Single) {
        // One-byte characters; the half-width two-byte codes of NEC rows
        // 9-11 have no glyph here and show blank.
        HalfGlyph glyph;
        halfGlyph(cell.code, glyph);
        std::memcpy(rows, glyph.rows, CellHeight);
        return;
    }
    WideGlyph glyph;
    wideGlyph(cell.code, glyph);
    int shift = cell.part == pc98::CellPart::WideLeft ? 8 : 0;
    for (int r = 0; r < CellHeight; ++r) {
        rows[r] = static_cast<std::uint8_t>(glyph.rows[r] >> shift);
    }
}

// For each row of 8 dots, a word of all ones under each set dot.
struct DotMasks {
    std::uint32_t masks[256][CellWidth];
    constexpr DotMasks() : masks {} {
        for (int bits = 0; bits < 256; ++bits) {
            for (int x = 0; x < CellWidth; ++x) masks[bits][x] = (bits & (0x80 >> x)) ? 0xFFFFFFFFu : 0u;
        }
    }
};
constexpr DotMasks dotMasks;

}  // namespace

Rgba colourOf(int colourIndex) {
    // PC-98 colour index: bit 0 blue, bit 1 red, bit 2 green.
    auto full = [](bool on) { return static_cast<std::uint8_t>(on ? 0xFF : 0x00); };
    return Rgba {full(colourIndex & 2), full(colourIndex & 4), full(colourIndex & 1), 0xFF};
}

Rasteriser::Rasteriser() : pixels_(static_cast<std::size_t>(Stride) * Height, 0) {
    for (std::size_t i = 3; i < pixels_.size(); i += BytesPerPixel) pixels_[i] = 0xFF;
}

int Rasteriser::colourIndexAt(int x, int y) const {
    const std::uint8_t* p =
        pixels_.data() + static_cast<std::size_t>(y) * Stride + static_cast<std::size_t>(x) * BytesPerPixel;
    return (p[2] ? 1 : 0) | (p[0] ? 2 : 0) | (p[1] ? 4 : 0);
}

const std::vector<Rect>& Rasteriser::update(const pc98::TextConsole& console, bool blinkShown) {
    return update(console.cells(), blinkShown);
}

const std::vector<Rect>& Rasteriser::update(const pc98::Cell* cells, bool blinkShown) {
    changed_.clear();
    bool blinkChanged = blinkShown != blinkShown_;
    // A cell is four bytes without padding: a screen with nothing new is
    // told by one comparison.
    if (valid_ && !blinkChanged && std::memcmp(cells, drawn_, sizeof drawn_) == 0) {
        return changed_;
    }
    for (int row = 0; row < Rows; ++row) {
        int runStart = -1;
        for (int column = 0; column <= Columns; ++column) {
            bool dirty = false;
            if (column < Columns) {
                int i = row * Columns + column;
                const pc98::Cell& cell = cells[i];
                dirty = !valid_ || std::memcmp(&cell, &drawn_[i], sizeof cell) != 0 ||
                        (blinkChanged && (cell.attribute & pc98::AttrBlink));
                if (dirty) {
                    drawCell(column, row, cell, blinkShown);
                    drawn_[i] = cell;
                }
            }
            if (dirty && runStart < 0) {
                runStart = column;
            } else if (!dirty && runStart >= 0) {
                Rect run {runStart * CellWidth, row * CellHeight, (column - runStart) * CellWidth, CellHeight};
                // a run under one of the same span in the row above widens that one
                bool merged = false;
                for (Rect& above : changed_) {
                    if (above.x == run.x && above.width == run.width && above.y + above.height == run.y) {
                        above.height += CellHeight;
                        merged = true;
                        break;
                    }
                }
                if (!merged) changed_.push_back(run);
                runStart = -1;
            }
        }
    }
    valid_ = true;
    blinkShown_ = blinkShown;
    return changed_;
}

void Rasteriser::drawCell(int column, int row, const pc98::Cell& cell, bool blinkShown) {
    std::uint8_t attribute = cell.attribute;
    std::uint8_t rows[CellHeight] = {};
    bool secret = (attribute & pc98::AttrVisible) == 0;
    if (!secret) {
        if (blinkShown || !(attribute & pc98::AttrBlink)) {
            glyphRows(cell, rows);
        }
        if (attribute & pc98::AttrUnderline) {
            rows[CellHeight - 1] = 0xFF;
        }
        if (attribute & pc98::AttrVerticalLine) {
            for (std::uint8_t& r : rows) r |= 0x08;  // dot x = 4
        }
    }
    if (attribute & pc98::AttrReverse) {
        for (std::uint8_t& r : rows) r = static_cast<std::uint8_t>(~r);
    }
    // The two pixels as four-byte words in memory order R G B A.
    Rgba ink = colourOf(pc98::colourIndex(attribute));
    const std::uint8_t inkBytes[4] = {ink.red, ink.green, ink.blue, 0xFF};
    const std::uint8_t blackBytes[4] = {0, 0, 0, 0xFF};
    std::uint32_t inkWord, blackWord;
    std::memcpy(&inkWord, inkBytes, 4);
    std::memcpy(&blackWord, blackBytes, 4);
    std::uint8_t* p = pixels_.data() + static_cast<std::size_t>(row * CellHeight) * Stride +
                      static_cast<std::size_t>(column * CellWidth) * BytesPerPixel;
    const std::uint32_t difference = inkWord ^ blackWord;
    for (int r = 0; r < CellHeight; ++r, p += Stride) {
        const std::uint32_t* mask = dotMasks.masks[rows[r]];
        std::uint32_t line[CellWidth];
        for (int x = 0; x < CellWidth; ++x) line[x] = blackWord ^ (difference & mask[x]);
        std::memcpy(p, line, sizeof line);
    }
}

}  // namespace raster
