// Picking a piece: the cell key names a cell, the piece covering it becomes
// the selection that the direction keys slide, its name is said, and the
// highlight frame moves to it from the previous pick.
#pragma once

#include <cstdint>

#include "puzzle/board.h"

struct Selection {
    std::int16_t anchorCell;  // the piece's top-left cell, or the picked empty cell
    std::int16_t column;      // screen place of anchorCell
    std::int16_t row;
    std::int16_t shape;       // a Shape; ShapeEmpty for an empty cell
};

// The anchor of the piece covering a cell.
int anchorOf(int cell);
// The shape of a piece from the code at its anchor.
Shape shapeOf(PieceCode code);
// What a cell's piece is called: "ﾁﾁ", "ﾑｽﾒ", "ｱｷ" for an empty cell, ...
const char* pieceName(PieceCode code);

void announcePiece(int cell);
void showPieceName(int cell);
void selectCell(int cell);
void rememberSelection();
