// SPDX-License-Identifier: MIT
// How PC-98 text cells look on a Unicode display.  See display.h.

#include "platform/pc98/display.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/sjis_literal.h"

namespace pc98 {

namespace {

constexpr std::size_t JisPairs = sizeof sjis::jisTable / sizeof sjis::jisTable[0];

// The CP932 pairs sorted by Shift-JIS code, for decoding.
const std::array<sjis::JisPair, JisPairs>& pairsByCode() {
    static const std::array<sjis::JisPair, JisPairs> pairs = [] {
        std::array<sjis::JisPair, JisPairs> sorted {};
        std::copy(std::begin(sjis::jisTable), std::end(sjis::jisTable), sorted.begin());
        std::sort(sorted.begin(), sorted.end(),
                  [](const sjis::JisPair& a, const sjis::JisPair& b) { return a.code < b.code; });
        return sorted;
    }();
    return pairs;
}

// The NEC box glyphs of JIS row 12, which CP932 lacks.  The lines of the
// PC-98 font run through the middle of the two cells; a terminal has no such
// character, so every vertical stroke goes into the right-hand cell, where
// the corners and the vertical line meet up.
struct BoxGlyph {
    std::uint16_t code;
    std::uint32_t unicode;
    const char* left;
    const char* right;
};
constexpr BoxGlyph BoxGlyphs[] = {
    {0x86A2, 0x2500, "─", "─"},  // horizontal
    {0x86A4, 0x2502, " ", "│"},  // vertical
    {0x86AE, 0x250C, " ", "┌"},  // top left
    {0x86B2, 0x2510, "─", "┐"},  // top right
    {0x86B6, 0x2514, " ", "└"},  // bottom left
    {0x86BA, 0x2518, "─", "┘"},  // bottom right
};

const BoxGlyph* boxGlyph(std::uint16_t code) {
    for (const BoxGlyph& box : BoxGlyphs) {
        if (box.code == code) {
            return &box;
        }
    }
    return nullptr;
}

// Whether terminals give a code point two columns.  Of what CP932 holds,
// Latin, Greek and Cyrillic letters, general punctuation, arrows,
// mathematical signs, box drawing, shapes and circled numbers are narrow or
// of ambiguous width (one column in most terminals); kana, ideographs and the
// full-width forms are wide.  Every one of CP932's characters this calls
// narrow is of ambiguous East Asian width (Unicode's EastAsianWidth.txt),
// so a terminal that draws those two columns wide draws them all so.
bool isWideInTerminals(std::uint32_t codePoint) {
    if (codePoint < 0x1100) {
        return false;
    }
    if (codePoint >= 0x2000 && codePoint < 0x2E80) {
        return false;
    }
    if (codePoint >= 0xFF61 && codePoint <= 0xFFDC) {
        return false;  // half-width forms
    }
    return true;
}

void setText(Glyph& glyph, const char* text, int width) {
    std::size_t length = std::min(std::strlen(text), sizeof glyph.utf8 - 1);
    std::memcpy(glyph.utf8, text, length);
    glyph.utf8[length] = '\0';
    glyph.width = width;
}

}  // namespace

std::uint32_t unicodeOf(std::uint16_t code) {
    if (code < 0x100) {
        if (code == 0x5C) {
            return 0x00A5;  // the PC-98 font has the yen sign here
        }
        if (code >= 0x20 && code <= 0x7E) {
            return code;
        }
        if (code >= 0xA1 && code <= 0xDF) {
            return 0xFF61 + (code - 0xA1);
        }
        return 0;
    }
    if (const BoxGlyph* box = boxGlyph(code)) {
        return box->unicode;
    }
    const auto& pairs = pairsByCode();
    auto found = std::lower_bound(pairs.begin(), pairs.end(), code,
                                  [](const sjis::JisPair& pair, std::uint16_t c) { return pair.code < c; });
    if (found != pairs.end() && found->code == code) {
        return found->unicode;
    }
    return 0;
}

int utf8Encode(std::uint32_t codePoint, char* out) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    int length = 0;
    if (codePoint < 0x80) {
        out[length++] = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out[length++] = static_cast<char>(0xC0 | codePoint >> 6);
        out[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out[length++] = static_cast<char>(0xE0 | codePoint >> 12);
        out[length++] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out[length++] = static_cast<char>(0xF0 | codePoint >> 18);
        out[length++] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out[length++] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    out[length] = '\0';
    return length;
}

// A blank shows for control codes; a '?' (a full-width '？' in a two-cell
// character) for any other code that has no Unicode, such as a lone lead byte
// or the half-width NEC rows 9 to 11.
Glyph glyphOf(const Cell& cell, bool ambiguousWide) {
    Glyph glyph;
    if (cell.part != CellPart::Single) {
        if (const BoxGlyph* box = boxGlyph(cell.code)) {
            if (!ambiguousWide) {
                setText(glyph, cell.part == CellPart::WideLeft ? box->left : box->right, 1);
            } else if (cell.part == CellPart::WideLeft) {
                utf8Encode(box->unicode, glyph.utf8);
                glyph.width = 2;
            } else {
                setText(glyph, "", 0);
            }
            return glyph;
        }
        if (cell.part == CellPart::WideRight) {
            setText(glyph, "", 0);
            return glyph;
        }
        const std::uint32_t unicode = cell.code >= 0x100 ? unicodeOf(cell.code) : 0;
        if (unicode == 0) {
            setText(glyph, "？", 2);
            return glyph;
        }
        int length = utf8Encode(unicode, glyph.utf8);
        if (!isWideInTerminals(unicode) && !ambiguousWide) {
            // Narrow in a terminal: a blank after it fills the second cell.
            glyph.utf8[length++] = ' ';
            glyph.utf8[length] = '\0';
        }
        glyph.width = 2;
        return glyph;
    }
    if (cell.code < 0x20 || cell.code == 0x7F) {
        setText(glyph, " ", 1);
        return glyph;
    }
    const std::uint32_t unicode = cell.code < 0x100 ? unicodeOf(cell.code) : 0;
    if (unicode == 0) {
        setText(glyph, "?", 1);
        return glyph;
    }
    utf8Encode(unicode, glyph.utf8);
    glyph.width = 1;
    return glyph;
}

Rgb rgbOf(int colourIndex) {
    // Bits of the colour index: 1 blue, 2 red, 4 green.
    const int index = colourIndex & 7;
    const auto full = [](bool on) { return static_cast<std::uint8_t>(on ? 0xFF : 0x00); };
    return Rgb {full((index & 2) != 0), full((index & 4) != 0), full((index & 1) != 0)};
}

}  // namespace pc98
