// SPDX-License-Identifier: MIT
// What a front end may ask of the game (platform.h), answered from the
// game's own tables: the box's place and cells (puzzle/board.h), the pieces
// on it, the pick, and the key layouts' mappings (input/key_layouts.h).
#include "app/game_state.h"
#include "input/key_layouts.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "puzzle/selection.h"
#include "puzzle/slide_rules.h"

bool playAwaitsKey() { return gameState.waitingFor == GameWait::PlayKey; }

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

// ---- For words ------------------------------------------------------------------

namespace {

bool isCell(int cell) { return cell >= 1 && cell <= BoardCells; }

// The answers' ways are the slide rules' directions, in the same order.
static_assert(static_cast<int>(SlideWay::Right) == DirectionRight &&
              static_cast<int>(SlideWay::Left) == DirectionLeft && static_cast<int>(SlideWay::Up) == DirectionUp &&
              static_cast<int>(SlideWay::Down) == DirectionDown && SlideWayCount == DirectionCount);
static_assert(RoomFree == SlideFree, "a free slide answers as one");

}  // namespace

GameWait gameWaitsFor() { return gameState.waitingFor; }

bool inPlay() { return gameState.playing == 1; }

int courseOnShow() { return gameState.course; }

int movesMade() { return gameState.moveCount; }

int secondsPlayed() { return gameState.elapsedSeconds; }

int layoutInForce() { return gameState.keyLayout; }

const char* layoutWord(int layout) { return layout >= 0 && layout < KeyLayoutCount ? layoutWords[layout] : ""; }

const char* pieceNameAt(int cell) { return isCell(cell) ? pieceName(cellTable[cell]) : ""; }

BoxSize boxSize() { return BoxSize {BoardColumns, BoardRows}; }

PieceSize pieceSizeAt(int cell) {
    if (!isCell(cell) || cellTable[cell] == PieceEmpty) {
        return PieceSize {0, 0};
    }
    ShapeSize size = shapeSizes[kindOf(cellTable[cell]).shape];
    return PieceSize {size.width, size.height};
}

int daughterAnchor() {
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (cellTable[cell] == PieceDaughterTopLeft) {
            return cell;
        }
    }
    return 0;
}

int winningAnchor() { return WinAnchor; }

int slideStop(SlideWay way) {
    const Selection& s = gameState.selection;
    if (s.shape == ShapeEmpty) {
        return SlideNothingPicked;
    }
    int blocked = slideBlockedBy(cellTable, s.anchorCell, static_cast<Direction>(way), static_cast<Shape>(s.shape));
    return blocked == RoomEdge ? SlideAtEdge : blocked;
}

OutcomeNote lastOutcome() {
    return OutcomeNote {gameState.outcome, static_cast<SlideWay>(gameState.outcomeWay), gameState.outcomeValue,
                        gameState.outcomeCount};
}
