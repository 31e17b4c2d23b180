// SPDX-License-Identifier: MIT
// The box of 4 x 5 cells, the codes that say which piece covers each cell,
// the kinds of piece with their shapes, names, labels and colours, and the
// courses' start positions.  Everything the game and the solver know about
// which piece is which is read from the tables here.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "app/game_types.h"  // Shape
#include "platform/platform.h"

// The byte in a cell: which piece covers it and which part of the piece.
// Each piece's anchor (its top-left cell) holds its first code, and its other
// cells the codes that follow, row by row (pieceKinds below).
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

// The box on the screen: a cell is 8 columns wide and 4 rows tall, and
// cell 1's top-left character stands at column 25 of row 4.
inline constexpr int CellColumns = 8;
inline constexpr int CellRows = 4;
inline constexpr int BoxColumn = 25;
inline constexpr int BoxRow = 4;

// The screen column and row of a cell's top-left character.
struct ScreenPlace {
    int column;
    int row;
};
constexpr ScreenPlace cellPosition(int cell) {
    return ScreenPlace {BoxColumn + CellColumns * ((cell - 1) % BoardColumns),
                        BoxRow + CellRows * ((cell - 1) / BoardColumns)};
}

// The exit: the opening in the box's bottom edge under cells 18 and 19,
// where the daughter leaves.  Its first column, and the row of the edge.
inline constexpr int ExitCell = 18;
inline constexpr int ExitCells = 2;
inline constexpr ScreenPlace ExitPlace = {cellPosition(ExitCell).column, BoxRow + (BoardRows * CellRows)};

// The size of a shape in cells.  An empty cell counts as one cell.
struct ShapeSize {
    int width;
    int height;
};
inline constexpr ShapeSize shapeSizes[5] = {{1, 1}, {1, 2}, {2, 1}, {1, 1}, {2, 2}};

// One kind of piece in one shape: the code at its anchor (its other cells
// hold the codes after it, row by row), the name said when one of its cells
// is picked, the label written across it and the colour it is filled with.
// The empty cell is a kind too, of ShapeEmpty, so that every code has one.
struct PieceKind {
    PieceCode anchorCode;
    Shape shape;
    const char* name;
    const char* label;
    Colour fillColour;
};

inline constexpr PieceKind pieceKinds[] = {
    {PieceFatherTop, ShapeVertical, "ﾁﾁ"_sj, "父親"_sj, Colour::Blue},
    {PieceFatherLeft, ShapeHorizontal, "ﾁﾁ"_sj, "父親"_sj, Colour::Blue},
    {PieceMotherTop, ShapeVertical, "ﾊﾊ"_sj, "母親"_sj, Colour::Red},
    {PieceMotherLeft, ShapeHorizontal, "ﾊﾊ"_sj, "母親"_sj, Colour::Red},
    {PieceMaidTop, ShapeVertical, "ｹﾞｼﾞｮ"_sj, "下女"_sj, Colour::Magenta},
    {PieceMaidLeft, ShapeHorizontal, "ｹﾞｼﾞｮ"_sj, "下女"_sj, Colour::Magenta},
    {PieceManservantTop, ShapeVertical, "ｹﾞﾅﾝ"_sj, "下男"_sj, Colour::Cyan},
    {PieceManservantLeft, ShapeHorizontal, "ｹﾞﾅﾝ"_sj, "下男"_sj, Colour::Cyan},
    {PieceApprentice, ShapeSingle, "ｺｿﾞｰ"_sj, "小僧"_sj, Colour::Green},
    {PieceHeadClerkLeft, ShapeHorizontal, "ﾊﾞﾝﾄｰ"_sj, "番頭"_sj, Colour::Yellow},
    {PieceDaughterTopLeft, ShapeSquare, "ﾑｽﾒ"_sj, " 娘 "_sj, Colour::White},
    {PieceEmpty, ShapeEmpty, "ｱｷ"_sj, "", Colour::Black},
};
inline constexpr int PieceKindCount = static_cast<int>(std::size(pieceKinds));
inline constexpr int EmptyKind = PieceKindCount - 1;

// What a code stands for: the kind of piece it belongs to and the step from
// a cell holding it to the piece's anchor.  A byte that is no piece's code
// counts as an empty cell's, anchored where it stands.
struct CodeMeaning {
    std::int8_t kind;
    std::int8_t anchorOffset;  // 0 at the anchor, -1, -4 or -5 elsewhere
};

inline constexpr std::array<CodeMeaning, 256> codeMeanings = [] {
    std::array<CodeMeaning, 256> meanings {};
    for (CodeMeaning& m : meanings) m = {EmptyKind, 0};
    for (int k = 0; k < PieceKindCount; ++k) {
        ShapeSize size = shapeSizes[pieceKinds[k].shape];
        for (int part = 0; part < size.width * size.height; ++part) {
            int offset = (part / size.width) * BoardColumns + part % size.width;
            meanings[static_cast<std::size_t>(pieceKinds[k].anchorCode + part)] = {static_cast<std::int8_t>(k),
                                                                                   static_cast<std::int8_t>(-offset)};
        }
    }
    return meanings;
}();

// No two kinds of piece share a code.
static_assert(
    [] {
        int parts = 0;
        for (const PieceKind& kind : pieceKinds) parts += shapeSizes[kind.shape].width * shapeSizes[kind.shape].height;
        int named = 0;
        for (int code = 0; code < 256; ++code) {
            const PieceKind& kind = pieceKinds[codeMeanings[static_cast<std::size_t>(code)].kind];
            if (code >= kind.anchorCode &&
                code - kind.anchorCode < shapeSizes[kind.shape].width * shapeSizes[kind.shape].height)
                ++named;
        }
        return named == parts;
    }(),
    "every code belongs to one kind of piece");

// The kind of piece a code belongs to.
constexpr const PieceKind& kindOf(PieceCode code) { return pieceKinds[codeMeanings[code].kind]; }
// The shape of the piece whose anchor holds this code; ShapeEmpty for any
// code that is no anchor.
constexpr Shape shapeOf(PieceCode code) {
    return codeMeanings[code].anchorOffset == 0 ? kindOf(code).shape : ShapeEmpty;
}

// Every named code is the part of its piece that its name says.
constexpr bool isPart(PieceCode code, PieceCode anchorCode, int anchorOffset) {
    return kindOf(code).anchorCode == anchorCode && codeMeanings[code].anchorOffset == anchorOffset;
}
static_assert(isPart(PieceFatherBottom, PieceFatherTop, -4) && isPart(PieceFatherRight, PieceFatherLeft, -1));
static_assert(isPart(PieceMotherBottom, PieceMotherTop, -4) && isPart(PieceMotherRight, PieceMotherLeft, -1));
static_assert(isPart(PieceMaidBottom, PieceMaidTop, -4) && isPart(PieceMaidRight, PieceMaidLeft, -1));
static_assert(isPart(PieceManservantBottom, PieceManservantTop, -4) &&
              isPart(PieceManservantRight, PieceManservantLeft, -1));
static_assert(isPart(PieceHeadClerkRight, PieceHeadClerkLeft, -1));
static_assert(isPart(PieceDaughterTopRight, PieceDaughterTopLeft, -1) &&
              isPart(PieceDaughterBottomLeft, PieceDaughterTopLeft, -4) &&
              isPart(PieceDaughterBottomRight, PieceDaughterTopLeft, -5));

// The courses, チャレンジ１ to チャレンジ５: each one's start table, and its
// title.  In every course the daughter starts on cells 2, 3, 6 and 7 and
// cells 18 and 19, above the exit, are empty.  The start picture is drawn
// from the table.
// clang-format off
inline constexpr PieceCode courseStartTables[][BoardCells] = {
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
// clang-format on
inline constexpr int CourseCount = static_cast<int>(std::size(courseStartTables));
inline constexpr const char* courseTitles[] = {
    "チャレンジ１"_sj, "チャレンジ２"_sj, "チャレンジ３"_sj, "チャレンジ４"_sj, "チャレンジ５"_sj,
};
static_assert(std::size(courseTitles) == CourseCount, "every course has a title");

// Whether a start table holds whole pieces, each within the box and every
// cell covered by one of them, with exactly one daughter and two empty cells.
constexpr bool holdsWholePieces(const PieceCode (&table)[BoardCells]) {
    int coveredCells = 0;
    int empty = 0;
    int daughters = 0;
    for (int cell = 1; cell <= BoardCells; ++cell) {
        PieceCode code = table[cell - 1];
        if (code == PieceEmpty) ++empty;
        if (code == PieceDaughterTopLeft) ++daughters;
        if (code != PieceEmpty && shapeOf(code) == ShapeEmpty) continue;  // counted at its anchor
        ShapeSize size = shapeSizes[kindOf(code).shape];
        if ((cell - 1) % BoardColumns + size.width > BoardColumns) return false;
        if ((cell - 1) / BoardColumns + size.height > BoardRows) return false;
        for (int part = 0; part < size.width * size.height; ++part) {
            if (table[cell - 1 + (part / size.width) * BoardColumns + part % size.width] != code + part) return false;
            ++coveredCells;
        }
    }
    return coveredCells == BoardCells && empty == 2 && daughters == 1;
}
static_assert(
    [] {
        for (const auto& table : courseStartTables) {
            if (!holdsWholePieces(table)) return false;
        }
        return true;
    }(),
    "every course's start table holds whole pieces");

// Draws course n (1..CourseCount) at its start position over what the box
// shows, each piece at its anchor in cell order, loads its start table,
// writes its title and clicks.  Cells 18 and 19 are not
// drawn: callers clear them first when a piece may stand there.
void drawCourse(int course);
