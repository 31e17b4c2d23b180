// SPDX-License-Identifier: MIT
// The types of the fields of the game-wide record, kept beside it so that
// the record includes nothing of the game's folders and every folder can
// read it: the shape of a piece, the picked piece, whether a speech driver
// answers, the key layout in force and the latched modifier.
#pragma once

#include <cstdint>

enum Shape : std::int16_t {
    ShapeEmpty = 0,
    ShapeVertical = 1,    // 1 wide, 2 tall
    ShapeHorizontal = 2,  // 2 wide, 1 tall
    ShapeSingle = 3,      // 1 x 1
    ShapeSquare = 4,      // 2 x 2, the daughter
};

struct Selection {
    std::int16_t anchorCell;  // the piece's top-left cell, or the picked empty cell
    std::int16_t column;      // screen place of anchorCell
    std::int16_t row;
    std::int16_t shape;  // a Shape; ShapeEmpty for an empty cell
};

enum SpeechState : std::int16_t {
    SpeechAbsent = 0,
    SpeechPresent = -1,
    SpeechUnknown = 2,
};

enum KeyLayout : std::int16_t {
    LayoutDesktop = 0,     // the 20-key numeric pad
    LayoutNotebookF5 = 1,  // the block under F5..F8 of a 10-function-key notebook
    LayoutNotebookF6 = 2,  // the block under F6..F9 of a 12-function-key notebook
};

enum Modifier : std::int16_t {
    ModifierNone = 0,
    ModifierShift = 1,
    ModifierCtrl = 2,
};
