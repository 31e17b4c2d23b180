// The box of 4 x 5 cells, the codes that say which piece covers each cell,
// the shapes of the pieces and the five courses' start positions.
#pragma once

#include <cstdint>

#include "app/game_types.h"  // Shape

// The byte in a cell: which piece covers it and which part of the piece.
// Each piece's anchor (its top-left cell) holds its first code.
using PieceCode = std::uint8_t;

inline constexpr PieceCode PieceFatherTop = 1;
inline constexpr PieceCode PieceFatherBottom = 2;
inline constexpr PieceCode PieceMotherTop = 3;
inline constexpr PieceCode PieceMotherBottom = 4;
inline constexpr PieceCode PieceMaidTop = 5;
inline constexpr PieceCode PieceMaidBottom = 6;
inline constexpr PieceCode PieceManservantTop = 7;
inline constexpr PieceCode PieceManservantBottom = 8;
inline constexpr PieceCode PieceApprentice = 9;
inline constexpr PieceCode PieceEmpty = 10;
inline constexpr PieceCode PieceFatherLeft = 11;
inline constexpr PieceCode PieceFatherRight = 12;
inline constexpr PieceCode PieceMotherLeft = 13;
inline constexpr PieceCode PieceMotherRight = 14;
inline constexpr PieceCode PieceMaidLeft = 15;
inline constexpr PieceCode PieceMaidRight = 16;
inline constexpr PieceCode PieceManservantLeft = 17;
inline constexpr PieceCode PieceManservantRight = 18;
inline constexpr PieceCode PieceDaughterTopLeft = 31;
inline constexpr PieceCode PieceDaughterTopRight = 32;
inline constexpr PieceCode PieceDaughterBottomLeft = 33;
inline constexpr PieceCode PieceDaughterBottomRight = 34;
inline constexpr PieceCode PieceHeadClerkLeft = 41;
inline constexpr PieceCode PieceHeadClerkRight = 42;

// Cells are numbered 1 to 20 row by row, four to a row, from the top left.
inline constexpr int BoardColumns = 4;
inline constexpr int BoardRows = 5;
inline constexpr int BoardCells = BoardColumns * BoardRows;

// One code per cell; index 0 is not a cell and is never used.
using CellTable = PieceCode[BoardCells + 1];

// The one record of where the pieces stand.
extern CellTable cellTable;

// The screen column and row of a cell's top-left character.  A cell is 8
// columns wide and 4 rows tall.
struct ScreenPlace {
    int column;
    int row;
};
constexpr ScreenPlace cellPosition(int cell) {
    return ScreenPlace {25 + 8 * ((cell - 1) % BoardColumns), 4 + 4 * ((cell - 1) / BoardColumns)};
}

// The courses, チャレンジ１ to チャレンジ５.  In every course the daughter starts
// on cells 2, 3, 6 and 7 and cells 18 and 19, above the exit, are empty.
inline constexpr int CourseCount = 5;
inline constexpr PieceCode courseStartTables[CourseCount][BoardCells] = {
    {1, 31, 32, 3,
     2, 33, 34, 4,
     5, 9, 9, 7,
     6, 9, 9, 8,
     9, 10, 10, 9},
    {9, 31, 32, 9,
     9, 33, 34, 9,
     11, 12, 13, 14,
     15, 16, 17, 18,
     9, 10, 10, 9},
    {1, 31, 32, 3,
     2, 33, 34, 4,
     9, 9, 9, 9,
     15, 16, 17, 18,
     9, 10, 10, 9},
    {1, 31, 32, 3,
     2, 33, 34, 4,
     15, 16, 17, 18,
     9, 9, 9, 9,
     9, 10, 10, 9},
    {1, 31, 32, 3,
     2, 33, 34, 4,
     5, 41, 42, 7,
     6, 9, 9, 8,
     9, 10, 10, 9},
};

// Draws course n (1..5) at its start position over what the box shows, loads
// its start table, writes its title and clicks.  Cells 18 and 19 are not
// drawn: callers clear them first when a piece may stand there.
void drawCourse(int course);
