#include "puzzle/selection.h"

#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "platform/platform.h"
#include "screen/pieces.h"

int anchorOf(int cell) {
    switch (cellTable[cell]) {
    case PieceFatherBottom: case PieceMotherBottom: case PieceMaidBottom: case PieceManservantBottom:
    case PieceDaughterBottomLeft:
        return cell - 4;
    case PieceFatherRight: case PieceMotherRight: case PieceMaidRight: case PieceManservantRight:
    case PieceDaughterTopRight: case PieceHeadClerkRight:
        return cell - 1;
    case PieceDaughterBottomRight:
        return cell - 5;
    default:
        return cell;
    }
}

Shape shapeOf(PieceCode code) {
    switch (code) {
    case PieceFatherTop: case PieceMotherTop: case PieceMaidTop: case PieceManservantTop:
        return ShapeVertical;
    case PieceFatherLeft: case PieceMotherLeft: case PieceMaidLeft: case PieceManservantLeft:
    case PieceHeadClerkLeft:
        return ShapeHorizontal;
    case PieceApprentice:
        return ShapeSingle;
    case PieceDaughterTopLeft:
        return ShapeSquare;
    default:
        return ShapeEmpty;
    }
}

const char* pieceName(PieceCode code) {
    switch (code) {
    case 1: case 2: case 11: case 12: return "ﾁﾁ"_sj;
    case 3: case 4: case 13: case 14: return "ﾊﾊ"_sj;
    case 5: case 6: case 15: case 16: return "ｹﾞｼﾞｮ"_sj;
    case 7: case 8: case 17: case 18: return "ｹﾞﾅﾝ"_sj;
    case 9: return "ｺｿﾞｰ"_sj;
    case 31: case 32: case 33: case 34: return "ﾑｽﾒ"_sj;
    case 41: case 42: return "ﾊﾞﾝﾄｰ"_sj;
    default: return "ｱｷ"_sj;
    }
}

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
    moveCursor(1, 2);
    // "\e[16m %s\r\e[m\e[0K": the name in black, erased at once.
    static constexpr char prefix[] = "\033[16m ";
    static constexpr char suffix[] = "\r\033[m\033[0K";
    char text[sizeof prefix + 16 + sizeof suffix];
    char* out = text;
    for (const char* p = prefix; *p; ++p) *out++ = *p;
    for (const char* p = pieceName(cellTable[cell]); *p; ++p) *out++ = *p;
    for (const char* p = suffix; *p; ++p) *out++ = *p;
    *out = '\0';
    writeConsole(text);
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
    default: eraseSingle(); break;
    }
}

}  // namespace

void selectCell(int cell) {
    Selection& s = gameState.selection;
    s.anchorCell = static_cast<std::int16_t>(anchorOf(cell));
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
