// SPDX-License-Identifier: MIT
#include "puzzle/slides.h"

#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "platform/platform.h"
#include "puzzle/slide_rules.h"
#include "puzzle/win.h"
#include "screen/pieces.h"

namespace {

// Carries out a one-cell slide of the picked piece, with one routine serving all four directions.
// The shared slide rules decide whether it may move and how the cell table changes; a
// per-direction entry gives the screen step and tune. A refusal leaves table, selection and count
// alone, while a slide made updates all three before the win is tested.
struct DirectionLook {
    int columnStep;
    int rowStep;
    void (*tune)();
    bool blankAfterAlarm;  // a refused slide up or down speaks one more blank
};

constexpr DirectionLook directionLooks[DirectionCount] = {
    {+CellColumns, 0, tuneMoveRight, false},
    {-CellColumns, 0, tuneMoveLeft, false},
    {0, -CellRows, tuneMoveUp, true},
    {0, +CellRows, tuneMoveDown, true},
};

void erasePiece(std::int16_t shape) {
    switch (shape) {
    case ShapeVertical: eraseVertical(); break;
    case ShapeHorizontal: eraseHorizontal(); break;
    case ShapeSingle: eraseSingle(); break;
    default: eraseSquare(); break;
    }
}

void slide(Direction direction) {
    Selection& s = gameState.selection;
    const DirectionLook& look = directionLooks[direction];
    if (s.shape == ShapeEmpty) {
        speak(" ");
        noteOutcome(KeyOutcome::NothingPicked, direction);
        return;
    }
    Shape shape = static_cast<Shape>(s.shape);
    int a = s.anchorCell;
    // Cells count from 1, so a positive result names the blocking cell and cannot clash with
    // RoomFree (0) or RoomEdge (-1).
    if (int blocked = slideBlockedBy(cellTable, a, direction, shape); blocked != RoomFree) {
        errorAlarm();
        if (look.blankAfterAlarm) {
            speak(" ");
        }
        if (blocked == RoomEdge) {
            noteOutcome(KeyOutcome::RefusedAtEdge, direction);
        } else {
            noteOutcome(KeyOutcome::RefusedByPiece, direction, blocked);
        }
        return;
    }
    moveCursor(s.column, s.row);
    // Erased first, because a two-cell piece sliding lengthwise overlaps its old area and a later
    // erase would cut into the new drawing.
    erasePiece(s.shape);
    moveCursor(s.column + look.columnStep, s.row + look.rowStep);
    gameState.highlightFlag = 1;
    // Must precede applySlide, which changes cell a: a vertical piece going down from cell 6
    // leaves PieceEmpty there.
    drawPieceOf(cellTable[a]);
    s.anchorCell = static_cast<std::int16_t>(a + anchorStep[direction]);
    s.column = static_cast<std::int16_t>(s.column + look.columnStep);
    s.row = static_cast<std::int16_t>(s.row + look.rowStep);
    applySlide(cellTable, a, direction, shape);
    look.tune();
    finishMove();
    noteOutcome(KeyOutcome::Slid, direction, s.anchorCell);
    // finishMove has already counted this slide, so the total shown by winSequence includes the
    // winning move.
    if (slideMayWin(direction, shape) && daughterAboveExit(cellTable)) {
        winSequence();
    }
}

}  // namespace

void finishMove() {
    announce("ｲﾄﾞｰ"_sj);
    ++gameState.moveCount;
}

void slideRight() { slide(DirectionRight); }
void slideLeft() { slide(DirectionLeft); }
void slideUp() { slide(DirectionUp); }
void slideDown() { slide(DirectionDown); }
