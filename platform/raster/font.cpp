// SPDX-License-Identifier: MIT
#include "font.h"

#include <algorithm>
#include <cstring>

#include "font_table.h"

namespace raster {

namespace {

// The NEC box glyphs: lines one dot wide through the middle of the 16 x 16
// cell, the horizontal one on dot row 7, the vertical one at dot x = 8, so
// that a frame of them joins up without a gap or an overlap.
constexpr std::uint16_t Across = 0xFFFF;     // row 7, the whole width
constexpr std::uint16_t Middle = 0x0080;     // x = 8
constexpr std::uint16_t RightHalf = 0x00FF;  // x = 8..15
constexpr std::uint16_t LeftHalf = 0xFF80;   // x = 0..8

bool boxGlyph(std::uint16_t code, WideGlyph& glyph) {
    bool up = false, down = false;
    std::uint16_t centreRow = 0;
    switch (code) {
    case 0x86A2: centreRow = Across; break;  // ─
    case 0x86A4:
        up = down = true;
        centreRow = Middle;
        break;  // │
    case 0x86AE:
        down = true;
        centreRow = RightHalf;
        break;  // ┌
    case 0x86B2:
        down = true;
        centreRow = LeftHalf;
        break;  // ┐
    case 0x86B6:
        up = true;
        centreRow = RightHalf;
        break;  // └
    case 0x86BA:
        up = true;
        centreRow = LeftHalf;
        break;  // ┘
    default: return false;
    }
    for (int r = 0; r < 16; ++r) {
        glyph.rows[r] = r == 7 ? centreRow : (r < 7 ? up : down) ? Middle : 0;
    }
    return true;
}

// The win marks, ▼: a solid triangle the whole 16 dots wide, as the PC-98's
// font draws it, so that a row of them fills an opening edge to edge
// (Unifont's is narrower and leaves gaps between the marks).  Its top edge
// on dot row 1, one dot narrower on each side every two rows, down to the
// two middle dots on row 15.
constexpr std::uint16_t WinMark = 0x81A5;

void winMarkGlyph(WideGlyph& glyph) {
    glyph.rows[0] = 0;
    for (int r = 1; r < 16; ++r) {
        int inset = (r - 1) / 2;
        glyph.rows[r] = static_cast<std::uint16_t>((0xFFFFu >> inset) & (0xFFFFu << inset));
    }
}

}  // namespace

bool halfGlyph(std::uint16_t code, HalfGlyph& glyph) {
    if (code < 0x100 && font_table::halfPresent[code]) {
        std::memcpy(glyph.rows, font_table::halfRows[code], sizeof glyph.rows);
        return true;
    }
    std::memset(glyph.rows, 0, sizeof glyph.rows);
    return false;
}

bool wideGlyph(std::uint16_t code, WideGlyph& glyph) {
    if (boxGlyph(code, glyph)) {
        return true;
    }
    if (code == WinMark) {
        winMarkGlyph(glyph);
        return true;
    }
    const std::uint16_t* end = font_table::wideCodes + font_table::wideCount;
    const std::uint16_t* at = std::lower_bound(font_table::wideCodes, end, code);
    if (at != end && *at == code) {
        const std::uint8_t* rows = font_table::wideRows[at - font_table::wideCodes];
        for (int r = 0; r < 16; ++r) {
            glyph.rows[r] = static_cast<std::uint16_t>(rows[2 * r] << 8 | rows[2 * r + 1]);
        }
        return true;
    }
    std::memset(glyph.rows, 0, sizeof glyph.rows);
    return false;
}

std::size_t fontTableBytes() {
    return sizeof font_table::halfRows + sizeof font_table::halfPresent +
           static_cast<std::size_t>(font_table::wideCount) * (sizeof(std::uint16_t) + 32);
}

}  // namespace raster
