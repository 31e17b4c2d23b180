// SPDX-License-Identifier: MIT
// What must hold of the game whenever it waits for a key: the cell table is a
// whole set of pieces (cellTableFault, in support.h), the screen shows
// exactly those pieces, and the selection names a piece (or an empty cell) of
// the table.  Each check gives the first fault it finds, in words, or "" when
// all is well.  Shared by the random session and the fuzz target of the whole
// game.
#pragma once

#include <string>

#include "puzzle/board.h"
#include "puzzle/selection.h"
#include "support.h"

namespace zomotest {

// The selection's screen place is its anchor's, and its shape is that of the
// piece anchored there (ShapeEmpty for an empty cell).
std::string selectionFault(const PieceCode* cells, const Selection& selection);

// The box on the screen shows the table: each piece drawn whole at its
// anchor (frame, fill and name), its frame white when it is the picked piece
// and yellow otherwise, empty cells blank, the picked empty cell blank or
// outlined in plain white.  While the win screen stands the daughter has the
// yellow frame and the exit holds the marks.  Say nothing while the panic
// screen hides the game.
std::string screenFault(const PieceCode* cells, const Selection& selection);

// Whether the decoy page of the panic screen is up.
bool panicScreenShown();
// Whether the course-selection prompt stands on the last row.
bool courseSelectionShown();
// Whether the quit dialog asks its question on the last row.
bool quitQuestionShown();

// Whether after equals before with one piece slid one cell.
bool oneSlideApart(const PieceCode* before, const PieceCode* after);

}  // namespace zomotest
