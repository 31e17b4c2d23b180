// SPDX-License-Identifier: MIT
// Picking a piece: the cell key names a cell, the piece covering it becomes
// the selection that the direction keys slide, its name is said, and the
// highlight frame moves to it from the previous pick.
#pragma once

#include "puzzle/board.h"

// The anchor of the piece covering a cell.
int anchorOf(int cell);
// shapeOf (the shape of a piece from the code at its anchor) is the kinds
// table's, in puzzle/board.h.
// What a cell's piece is called: "ﾁﾁ", "ﾑｽﾒ", "ｱｷ" for an empty cell, ...
const char* pieceName(PieceCode code);

void announcePiece(int cell);
void showPieceName(int cell);
void selectCell(int cell);
void rememberSelection();
