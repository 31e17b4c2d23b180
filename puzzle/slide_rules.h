// SPDX-License-Identifier: MIT
// The rules of a one-cell slide, as data: for each direction and shape, when
// the piece would leave the box, which cells must be empty, how the codes
// move in the cell table, and when a slide wins.  The game's slides and the
// solver both use these tables, so they can never disagree.
#pragma once

#include <cstdint>

#include "puzzle/board.h"

enum Direction : std::int8_t {
    DirectionRight = 0,
    DirectionLeft = 1,
    DirectionUp = 2,
    DirectionDown = 3,
};
inline constexpr int DirectionCount = 4;

// How far the anchor moves, in cells.
inline constexpr int anchorStep[DirectionCount] = {+1, -1, -4, +4};

// The edge test looks at one cell of the piece (the anchor plus probe).
enum class Edge : std::int8_t {
    Column4,  // refused when that cell is in box column 4 (cell mod 4 = 0)
    Column1,  // ... in box column 1 (cell mod 4 = 1)
    Row1,     // ... in box row 1 (cell <= 4)
    Row5,     // ... in box row 5 (cell >= 17)
};

// Cell anchor + to receives the code of cell anchor + from, or the
// apprentice's code.
struct CellMove {
    std::int8_t to;
    std::int8_t from;
    bool apprentice;
};

struct SlideRule {
    Edge edge;
    std::int8_t probe;
    std::int8_t roomCount;
    std::int8_t room[2];  // cells that must hold PieceEmpty
    std::int8_t moveCount;
    CellMove moves[4];  // carried out in order: each cell is read before it is overwritten
    std::int8_t emptiedCount;
    std::int8_t emptied[2];  // cells the piece leaves
};

// slideRules[direction][shape]; the ShapeEmpty row is never used.
inline constexpr SlideRule slideRules[DirectionCount][5] = {
    // right
    {{},
     {Edge::Column4, 0, 2, {1, 5}, 2, {{1, 0, false}, {5, 4, false}}, 2, {0, 4}},
     {Edge::Column4, 1, 1, {2}, 2, {{2, 1, false}, {1, 0, false}}, 1, {0}},
     {Edge::Column4, 0, 1, {1}, 1, {{1, 0, true}}, 1, {0}},
     {Edge::Column4, 1, 2, {2, 6}, 4, {{2, 1, false}, {1, 0, false}, {6, 5, false}, {5, 4, false}}, 2, {0, 4}}},
    // left
    {{},
     {Edge::Column1, 0, 2, {-1, 3}, 2, {{-1, 0, false}, {3, 4, false}}, 2, {0, 4}},
     {Edge::Column1, 0, 1, {-1}, 2, {{-1, 0, false}, {0, 1, false}}, 1, {1}},
     {Edge::Column1, 0, 1, {-1}, 1, {{-1, 0, true}}, 1, {0}},
     {Edge::Column1, 0, 2, {-1, 3}, 4, {{-1, 0, false}, {0, 1, false}, {3, 4, false}, {4, 5, false}}, 2, {1, 5}}},
    // up
    {{},
     {Edge::Row1, 0, 1, {-4}, 2, {{-4, 0, false}, {0, 4, false}}, 1, {4}},
     {Edge::Row1, 0, 2, {-4, -3}, 2, {{-4, 0, false}, {-3, 1, false}}, 2, {0, 1}},
     {Edge::Row1, 0, 1, {-4}, 1, {{-4, 0, true}}, 1, {0}},
     {Edge::Row1, 0, 2, {-4, -3}, 4, {{-4, 0, false}, {-3, 1, false}, {0, 4, false}, {1, 5, false}}, 2, {4, 5}}},
    // down
    {{},
     {Edge::Row5, 4, 1, {8}, 2, {{8, 4, false}, {4, 0, false}}, 1, {0}},
     {Edge::Row5, 0, 2, {4, 5}, 2, {{4, 0, false}, {5, 1, false}}, 2, {0, 1}},
     {Edge::Row5, 0, 1, {4}, 1, {{4, 0, true}}, 1, {0}},
     {Edge::Row5, 4, 2, {8, 9}, 4, {{8, 4, false}, {9, 5, false}, {4, 0, false}, {5, 1, false}}, 2, {0, 1}}},
};

// Whether the piece of this shape anchored at cell a would leave the box.
constexpr bool leavesBox(int a, Direction direction, Shape shape) {
    const SlideRule& rule = slideRules[direction][shape];
    int cell = a + rule.probe;
    switch (rule.edge) {
    case Edge::Column4: return cell % 4 == 0;
    case Edge::Column1: return cell % 4 == 1;
    case Edge::Row1: return cell <= 4;
    case Edge::Row5: return cell >= 17;
    }
    return true;
}

// Why a slide is refused: the edge of the box, or the first cell it must
// move into that is not empty; RoomFree when the slide can be made.  The edge
// test first, so the room test only looks at cells inside the box.
inline constexpr int RoomFree = 0;
inline constexpr int RoomEdge = -1;
constexpr int slideBlockedBy(const PieceCode* cells, int a, Direction direction, Shape shape) {
    if (shape == ShapeEmpty || leavesBox(a, direction, shape)) {
        return RoomEdge;
    }
    const SlideRule& rule = slideRules[direction][shape];
    for (int i = 0; i < rule.roomCount; ++i) {
        if (cells[a + rule.room[i]] != PieceEmpty) {
            return a + rule.room[i];
        }
    }
    return RoomFree;
}

constexpr bool slideAllowed(const PieceCode* cells, int a, Direction direction, Shape shape) {
    return slideBlockedBy(cells, a, direction, shape) == RoomFree;
}

// Moves every code of the piece one cell on; the cells it leaves become empty.
constexpr void applySlide(PieceCode* cells, int a, Direction direction, Shape shape) {
    const SlideRule& rule = slideRules[direction][shape];
    for (int i = 0; i < rule.moveCount; ++i) {
        const CellMove& m = rule.moves[i];
        cells[a + m.to] = m.apprentice ? PieceApprentice : cells[a + m.from];
    }
    for (int i = 0; i < rule.emptiedCount; ++i) {
        cells[a + rule.emptied[i]] = PieceEmpty;
    }
}

// The win: the daughter above the exit, her bottom-left code in its first
// cell (ExitCell of board.h).  Only her slides right, left and down are
// tested; no slide up can bring her there.
inline constexpr bool winTested[DirectionCount] = {true, true, false, true};

constexpr bool slideMayWin(Direction direction, Shape shape) { return winTested[direction] && shape == ShapeSquare; }
constexpr bool daughterAboveExit(const PieceCode* cells) { return cells[ExitCell] == PieceDaughterBottomLeft; }

// The same position told by the daughter's anchor: cell 14.
inline constexpr int WinAnchor = ExitCell + codeMeanings[PieceDaughterBottomLeft].anchorOffset;
