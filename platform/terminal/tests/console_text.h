// SPDX-License-Identifier: MIT
// Writing a test picture into the console model the way the game's pieces
// do: attributed text at a place, in a colour, reversed or not, leaving the
// plain attribute behind.
#pragma once

#include <cstring>

#include "platform/pc98/text_console.h"

inline void writeTextAt(pc98::TextConsole& console, int column, int row, const char* sjis, int gameColour = 7,
                        bool reverse = false) {
    console.moveCursor(column, row);
    console.setTextAttribute(reverse ? 512 : 15);
    console.setTextColour(static_cast<Colour>(gameColour));
    console.writeText(sjis, std::strlen(sjis));
    console.setTextAttribute(15);
}
