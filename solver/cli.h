// SPDX-License-Identifier: MIT
// The zomo-solve command: which courses to solve and how to print the
// solutions, from its command line.
//
//   zomo-solve                 every course, one line each
//   zomo-solve 3               course 3 only
//   zomo-solve --keys f5 3     the keys to press, in the notebook layout with F5
//
// A line is the course number, the fewest moves and the solution.  A move is
// written as the anchor cell of the piece before the slide (1..20, row by row
// from the top left) and the direction: R right, L left, U up, D down.  With
// --keys the solution is the keys a player presses instead: a piece's cell key
// whenever the moving piece changes, then an arrow key per slide.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "solver/key_names.h"
#include "solver/solver.h"

namespace solver::cli {

enum class Output { Moves, Keys };

struct Request {
    std::vector<int> courses;  // in the order they are printed
    Output output = Output::Moves;
    int layout = 0;        // 0 desktop, 1 notebook F5, 2 notebook F6
    bool help = false;     // --help: the guide's text for zomo-solve
    bool version = false;  // --version
};

struct Parsed {
    bool ok = false;
    Request request;
    std::string error;  // one line, when not ok
};

Parsed parseArguments(const std::vector<std::string>& arguments);

// "10D 14R ...": one word per slide.
std::string moveNotation(const std::vector<Move>& moves);
// "HOME ↓ 5 → ...": the keys that play the moves in a layout.
std::string keysToPress(const std::vector<Move>& moves, int layout);

// The whole command: prints to out (solutions, help, version) or err
// (one-line errors); returns the exit code.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace solver::cli
