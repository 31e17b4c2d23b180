// SPDX-License-Identifier: MIT
#include "puzzle/selection.h"

#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "platform/platform.h"
#include "screen/pieces.h"

int anchorOf(int cell) { return cell + codeMeanings[cellTable[cell]].anchorOffset; }

const char* pieceName(PieceCode code) { return kindOf(code).name; }

void announcePiece(int cell) {
    if (cellTable[cell] == PieceEmpty) {
        tuneClick();
    }
    speak(pieceName(cellTable[cell]));
}

void showPieceName(int cell) {
    if (cellTable[cell] == PieceEmpty) {
        tuneClick();
    }
    writeHiddenWord(pieceName(cellTable[cell]));
}

namespace {

void markSelection(const Selection& s) {
    switch (s.shape) {
    case ShapeVertical: drawFrameVertical(FrameHighlight); break;
    case ShapeHorizontal: drawFrameHorizontal(FrameHighlight); break;
    case ShapeSingle: drawFrameSingle(FrameHighlight); break;
    case ShapeSquare: drawFrameSquare(FrameHighlight); break;
    default: drawFrameSingle(FramePlain); break;
    }
}

void unmarkSelection(const Selection& s) {
    switch (s.shape) {
    case ShapeVertical: drawFrameVertical(FrameNormal); break;
    case ShapeHorizontal: drawFrameHorizontal(FrameNormal); break;
    case ShapeSingle: drawFrameSingle(FrameNormal); break;
    case ShapeSquare: drawFrameSquare(FrameNormal); break;
    // An empty cell has no frame of its own, so its mark is wiped instead of being redrawn in the
    // normal colour.
    default: eraseSingle(); break;
    }
}

}  // namespace

void selectCell(int cell) {
    Selection& s = gameState.selection;
    s.anchorCell = static_cast<std::int16_t>(anchorOf(cell));
    // shapeOf expects the anchor's code: the daughter's bottom-left code in cell 18 has offset -4,
    // so cell 14 is read.
    s.shape = shapeOf(cellTable[s.anchorCell]);
    ScreenPlace place = cellPosition(s.anchorCell);
    s.column = static_cast<std::int16_t>(place.column);
    s.row = static_cast<std::int16_t>(place.row);

    gameState.cellKeyFlag = 0;
    announcePiece(cell);
    if (detectSpeechDriver() != SpeechPresent) {
        showPieceName(cell);
    }
    if (s.anchorCell == gameState.previousSelection.anchorCell) {
        return;  // the same piece again: the frames stay
    }
    moveCursor(s.column, s.row);
    markSelection(s);
    const Selection& before = gameState.previousSelection;
    moveCursor(before.column, before.row);
    unmarkSelection(before);
}

void rememberSelection() { gameState.previousSelection = gameState.selection; }
