// SPDX-License-Identifier: MIT
// The fewest one-cell slides that bring the daughter above the exit, found
// by breadth-first search over the game's own slide rules and kinds of
// piece.  Pieces of the same shape are interchangeable, so positions that
// differ only in which apprentice (or which vertical piece) stands where
// count as one, and so do a position and its mirror image.
#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/slide_rules.h"

namespace solver {

struct Move {
    int anchor;  // the piece's anchor cell before the slide
    Direction direction;
};

struct Solution {
    bool found = false;
    std::vector<Move> moves;
    std::size_t positionsSeen = 0;
};

// From a cell table (cells 1..20 in cells[1..20]).  A table without exactly
// one daughter has no solution.
Solution solve(const PieceCode* cells);
// From a course's start position (1..5).
Solution solveCourse(int course);

}  // namespace solver
