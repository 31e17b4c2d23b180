// SPDX-License-Identifier: MIT
// Shift-JIS as the PC-98 console reads it: which bytes lead a two-byte code
// and which may follow, how many cells a code takes on the text screen, how
// a text splits into codes, and a text as UTF-8.  Host-free; every part of
// the program that reads the game's bytes splits them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc98 {

// The first byte of a two-byte code.
constexpr bool isLeadByte(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
// A byte that may follow a lead byte.
constexpr bool isTrailByte(unsigned byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// The cells a code (one byte, or lead * 256 + trail) takes on the text
// screen: one for a one-byte code and for the NEC rows 9 to 11 (0x8540 to
// 0x869E, half-width forms), two for every other two-byte code.
constexpr int cellsOf(std::uint16_t code) { return code < 0x100 || (code >= 0x8540 && code <= 0x869E) ? 1 : 2; }

// One code of a text and the bytes it takes (1 or 2).
struct ShiftJisCode {
    std::uint16_t code = 0;
    int bytes = 0;
};

// The code that starts at byte `at` (before the text's end) of a text.  A
// lead byte followed by a trail byte is one two-byte code; a lead byte at
// the text's end, or before a byte that is no trail, stands alone as a
// one-byte code, and the byte after it starts afresh: as the console shows
// it.
constexpr ShiftJisCode codeAt(std::string_view text, std::size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (isLeadByte(lead) && at + 1 < text.size()) {
        auto trail = static_cast<unsigned char>(text[at + 1]);
        if (isTrailByte(trail)) return ShiftJisCode {static_cast<std::uint16_t>(lead << 8 | trail), 2};
    }
    return ShiftJisCode {lead, 1};
}

// A Shift-JIS text as UTF-8, code by code (codeAt), each as its Unicode
// character (unicodeOf of display.h: 0x5C is the yen sign).  A code that
// stands for no character (a control code, a lead byte alone, a gap of the
// table) gives `missing`, or nothing when missing is 0.
std::string utf8OfShiftJis(std::string_view text, char32_t missing = 0);

}  // namespace pc98
