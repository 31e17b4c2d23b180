// SPDX-License-Identifier: MIT
// The key that picks each cell of the box in each key layout, by the name
// zomo-solve prints for it: the 20 keys of the numeric pad in the desktop
// layout (0), a row of function keys over four rows of the main keyboard in
// the notebook layouts (1 with F5 top left, 2 with F6).
#pragma once

#include <string>

namespace solver::cli {

// The name of the key that picks a cell (1..20) in a layout.
inline std::string cellKeyName(int cell, int layout) {
    // The desktop layout's cells are the 20 keys of the numeric pad.
    static const char* const pad[20] = {
        "HOME", "HELP", "-", "/", "7", "8", "9", "*", "4", "5",
        "6", "+", "1", "2", "3", "=", "0", ",", ".", "RETURN",
    };
    // The notebook block: a row of function keys over four rows of the main
    // keyboard.
    static const char* const notebook[16] = {
        "7", "8", "9", "0", "U", "I", "O", "P", "J", "K", "L", ";", "M", ",", ".", "/",
    };
    if (layout == 0) return pad[cell - 1];
    if (cell <= 4) return "F" + std::to_string((layout == 1 ? 5 : 6) + cell - 1);
    return notebook[cell - 5];
}

}  // namespace solver::cli
