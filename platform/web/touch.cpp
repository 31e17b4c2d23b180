// The box as the page's touch screen sees it (touch.js): which cell of the
// box a text cell of the screen is, the piece covering a cell and the piece
// picked, and the key that picks a cell.  Called from the page while the
// game waits; none of these waits itself.
#include <emscripten.h>

#include <cstdint>

#include "app/game_state.h"
#include "input/key_layouts.h"
#include "platform/pc98/keyboard.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "puzzle/selection.h"

namespace {

// What the numeric pad's keys type, from PadMinus on.
constexpr char padCharacters[] = "-/789*456+123=0,.";

// The character a key of the pad block types, through the game's own
// function-key definitions for the editing keys (HOME CLR, HELP).
int typedBy(std::uint8_t scan) {
    if (int number = pc98::Keyboard::functionKeyNumber(scan, false)) {
        std::uint8_t definition[KeyDefinitionBytes] {};
        getKeyDefinition(number, definition);
        return definition[0];
    }
    if (scan == pc98::scan::Return) return 0x0D;
    return static_cast<unsigned char>(padCharacters[scan - pc98::scan::PadMinus]);
}

}  // namespace

extern "C" {

// The cell (1..20) of the box that holds the text cell at column, row
// (1-based), or 0 outside the box's cells.
EMSCRIPTEN_KEEPALIVE int zomo_box_cell(int column, int row) {
    for (int cell = 1; cell <= BoardCells; ++cell) {
        ScreenPlace place = cellPosition(cell);
        if (column >= place.column && column < place.column + 8 && row >= place.row && row < place.row + 4) return cell;
    }
    return 0;
}

// The anchor of the piece covering a cell (the cell itself when it is empty).
EMSCRIPTEN_KEEPALIVE int zomo_piece_anchor(int cell) { return cell >= 1 && cell <= BoardCells ? anchorOf(cell) : 0; }

// The anchor of the piece the direction keys slide now.
EMSCRIPTEN_KEEPALIVE int zomo_picked_anchor() { return gameState.selection.anchorCell; }

// The desktop layout's key for a cell: the key of the numeric pad block
// that types the cell's code, as scan << 8 | character; -1 for none.
EMSCRIPTEN_KEEPALIVE int zomo_cell_key(int cell) {
    if (cell < 1 || cell > BoardCells) return -1;
    // An editing key is struck with no character: the keyboard types its
    // definition.
    auto key = [](std::uint8_t scan) {
        return scan << 8 | (pc98::Keyboard::functionKeyNumber(scan, false) != 0 ? 0 : typedBy(scan));
    };
    const std::uint8_t block[] = {pc98::scan::HomeClr, pc98::scan::Help, pc98::scan::Return};
    for (std::uint8_t scan : block) {
        if (typedBy(scan) == PadCode[cell]) return key(scan);
    }
    for (int i = 0; padCharacters[i] != 0; ++i) {
        auto scan = static_cast<std::uint8_t>(pc98::scan::PadMinus + i);
        if (typedBy(scan) == PadCode[cell]) return key(scan);
    }
    return -1;
}

}  // extern "C"
