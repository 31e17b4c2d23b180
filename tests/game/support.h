// SPDX-License-Identifier: MIT
// Helpers for tests that play the game headless: what the screen shows, and
// the solver's moves as the keys a player would press.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "solver/solver.h"

namespace zomotest {

// What a person sees on a row (1..25), UTF-8, trailing blanks trimmed;
// secret text shows as blanks.
std::string rowText(int row);
// The same for columns first..last of a row.
std::string textAt(int column, int row, int width);
// The Shift-JIS bytes that the cells of columns first..first+width-1 of a
// row hold (a wide character counts from its left half); secret cells read
// as blanks.  Compare with "..."_sj texts.
std::string bytesAt(int column, int row, int width);
// The whole row's bytes, trailing blanks trimmed.
std::string rowBytes(int row);

// A number in full-width digits, as Shift-JIS.
std::string fullWidth(int value);

// A Shift-JIS text as UTF-8, for comparing words and texts.
std::string utf8(const std::string& sjis);

const pc98::Cell& cellAt(int column, int row);
// PC-98 colour index of a cell: 0 black 1 blue 2 red 3 magenta 4 green
// 5 cyan 6 yellow 7 white.
int colourAt(int column, int row);
bool reversedAt(int column, int row);
bool secretAt(int column, int row);

// How the piece whose anchor holds this code looks: its shape, its fill
// (the game's colour numbering: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 yellow, 7 white), its name (Shift-JIS) and where the name stands in the
// piece's area.  Shape ShapeEmpty for a code that anchors nothing.
struct PieceLook {
    Shape shape;
    int fillColour;
    const char* name;
    int nameColumn, nameRow;
};
PieceLook pieceLook(PieceCode code);
// A shape's size in cells.
int pieceWidth(Shape shape);
int pieceHeight(Shape shape);

// What every position of the cell table keeps: every code a piece code,
// every piece whole and inside the box, the pieces covering every cell once,
// exactly two empty cells, exactly one daughter.  The first fault found, in
// words, or "" when all is well.
std::string cellTableFault(const PieceCode* cells);

// The key that names a cell (1..20) in a layout (0 desktop, 1 notebook F5,
// 2 notebook F6), by zomo-solve's table of them.
headless::Key cellKey(int layout, int cell);
headless::Key directionKey(Direction direction);

// Appends the keys that play these moves: the piece's cell key whenever the
// moving piece changes, then the direction key.
void appendMoves(headless::Script& script, const std::vector<solver::Move>& moves, int layout);

// The speaker's notes of a run from event `from` on, one "hz/ms" a note
// (hz as the speaker sounds it, rounded; ms rounded) and "-" for silence,
// joined by blanks: "6000/10 2000/0 -" is a click and the silence after it.
std::string tuneLog(const headless::Result& run, std::size_t from = 0);
// The same for a tune given as (hz, ms) steps, played as the game plays
// them: the steps, then the silence.
std::string expectedTune(std::initializer_list<std::pair<unsigned, unsigned>> steps, int repeats = 1);

// Words spoken in a run, as UTF-8.
std::vector<std::string> spokenWords(const headless::Result& run);

// The tunes of a run, each as tuneLog writes it and ending with its
// silence ("... 2000/0 -"), in the order they were played.
std::vector<std::string> tunesHeard(const headless::Result& run);

// The hidden texts written since the last call (or the run's start): the
// secret runs the console recorded, as UTF-8.  A run that began anywhere but
// column 1 of row 2 carries its place in front: "(c,r) text".
std::vector<std::string> takeHiddenTexts();

// Options for a run with the speech driver loaded.
headless::Options withSpeechDriver();

}  // namespace zomotest
