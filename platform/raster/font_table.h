// SPDX-License-Identifier: MIT
// The glyph table that tools/gen_font_table.cpp writes at build time from
// GNU Unifont.  Read through font.h.
#pragma once

#include <cstdint>

namespace raster::font_table {

// One-byte codes: 16 dot rows of 8, the leftmost dot in the top bit.
extern const std::uint8_t halfRows[256][16];
extern const bool halfPresent[256];

// Two-byte Shift-JIS codes in ascending order, and their 16 x 16 glyphs:
// 16 rows of two bytes, left byte first, the leftmost dot in the top bit.
extern const int wideCount;
extern const std::uint16_t wideCodes[];
extern const std::uint8_t wideRows[][32];

}  // namespace raster::font_table
