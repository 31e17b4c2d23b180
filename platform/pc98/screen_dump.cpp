// SPDX-License-Identifier: MIT
// Plain-text pictures of the PC-98 text screen.  See screen_dump.h.

#include "platform/pc98/screen_dump.h"

#include "platform/pc98/display.h"

namespace pc98 {

// Builds each row separately so that its trailing blanks can be trimmed before it joins the
// result. Columns and rows count from 1.
std::string dumpText(const TextConsole& console) {
    std::string out;
    out.reserve(Rows * (Columns + 1));
    for (int row = 1; row <= Rows; ++row) {
        std::string line;
        for (int column = 1; column <= Columns; ++column) {
            const Cell& cell = console.cell(column, row);
            const Glyph glyph = glyphOf(cell);
            if ((cell.attribute & AttrVisible) == 0) {
                // A blank for each display column keeps the rest of the row in place; the right
                // half of a wide character has width 0 and adds nothing.
                line.append(static_cast<std::size_t>(glyph.width), ' ');
            } else {
                line += glyph.utf8;
            }
        }
        // In a row of blanks only, the search returns npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

std::string dumpAttributes(const TextConsole& console) {
    constexpr char letters[] = "kbrmgcyw";
    std::string out;
    out.reserve(Rows * (Columns + 1));
    for (int row = 1; row <= Rows; ++row) {
        for (int column = 1; column <= Columns; ++column) {
            const Cell& cell = console.cell(column, row);
            char letter;
            if ((cell.attribute & AttrVisible) == 0) {
                // A space with any other attribute, such as a reversed one, falls through to its
                // colour letter.
                letter = '.';
            } else if (cell.code == 0x20 && cell.attribute == AttrNormal) {
                letter = '_';
            } else {
                letter = letters[colourIndex(cell.attribute)];
                if ((cell.attribute & AttrReverse) != 0) {
                    letter = static_cast<char>(letter - 'a' + 'A');
                }
            }
            out += letter;
        }
        out += '\n';
    }
    return out;
}

}  // namespace pc98
