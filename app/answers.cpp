// SPDX-License-Identifier: MIT
// What a front end may ask of the game (platform.h), answered from the
// game's own tables: the box's place and cells (puzzle/board.h), the pieces
// on it, the pick, and the key layouts' mappings (input/key_layouts.h).
#include "app/game_state.h"
#include "input/key_layouts.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "puzzle/selection.h"

bool playAwaitsKey() { return gameState.pollingForKey == 1; }

BoxCellSize boxCellSize() { return BoxCellSize {CellColumns, CellRows}; }

int boxCellAt(int column, int row) {
    const int across = column - BoxColumn;
    const int down = row - BoxRow;
    if (across < 0 || down < 0 || across >= BoardColumns * CellColumns || down >= BoardRows * CellRows) {
        return 0;
    }
    return 1 + across / CellColumns + down / CellRows * BoardColumns;
}

int pieceAnchorAt(int cell) { return cell >= 1 && cell <= BoardCells ? anchorOf(cell) : 0; }

int pickedAnchor() { return gameState.selection.anchorCell; }

// The key goes through what the play loop does with a key it has taken: the
// layout's test, the direction letters, then the layout's cell mapping.  No
// command's code names a cell, so a command answers 0 there.  The game's
// record is put back as it was.
int cellPickedBy(std::uint16_t key) {
    if ((key & 0xFF) == 0xFF) {
        return 0;  // the play loop never takes it
    }
    const GameState kept = gameState;
    gameState.peekedKey = key;
    gameState.keyCode = static_cast<std::uint8_t>(key);
    int cell = 0;
    if (keyAllowed()) {
        mapDirectionLetter();
        cellFromKeyCode();
        if (gameState.cellKeyFlag == 1) {
            cell = gameState.keyCell;
        }
    }
    gameState = kept;
    return cell;
}
