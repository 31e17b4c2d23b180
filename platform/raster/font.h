// SPDX-License-Identifier: MIT
// The glyphs of the PC-98 text screen: half-width characters (ASCII with
// the yen sign at 0x5C, half-width katakana) 8 x 16, full-width ones
// 16 x 16, from GNU Unifont's Japanese forms, and the NEC box glyphs of
// JIS row 12 and the win mark ▼ drawn as the PC-98 draws them, so that
// frames join exactly and a row of marks fills its opening.
#pragma once

#include <cstddef>
#include <cstdint>

namespace raster {

// 16 dot rows of 8; the leftmost dot is the top bit.
struct HalfGlyph {
    std::uint8_t rows[16];
};

// 16 dot rows of 16, the leftmost dot the top bit of each row.
struct WideGlyph {
    std::uint16_t rows[16];
};

// The glyph of a one-cell character (one byte).  False, and a blank glyph,
// for a code the font has no glyph for (control bytes, 0x80-0xA0,
// 0xE0-0xFF).
bool halfGlyph(std::uint16_t code, HalfGlyph& glyph);

// The glyph of a two-cell character (Shift-JIS lead * 256 + trail).  False,
// and a blank glyph, for a code without one.
bool wideGlyph(std::uint16_t code, WideGlyph& glyph);

// The bytes the glyph table takes in the program.
std::size_t fontTableBytes();

}  // namespace raster
