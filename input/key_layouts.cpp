// SPDX-License-Identifier: MIT
#include "input/key_layouts.h"

#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "platform/platform.h"

namespace {

std::uint8_t scanCode() { return static_cast<std::uint8_t>(gameState.peekedKey >> 8); }

struct CodeMapping {
    std::uint8_t from;
    std::uint8_t to;
};

// The keys of the notebook blocks' rows 2 to 5, as they type plain, with
// SHIFT and in kana mode, turned into the pad code of their cell; and the
// remaining top-row digits, which name nothing there.
// clang-format off
constexpr CodeMapping notebookCells[] = {
    {'5', 0x1A},
    {'!', 0x1F},
    {'"', '-'},
    {'#', '/'}, {'$', '/'},
    {'\'', '7'}, {0xAC, '7'}, {0xD4, '7'},
    {'(', '8'}, {0xAD, '8'}, {0xD5, '8'},
    {')', '9'}, {0xAE, '9'}, {0xD6, '9'},
    {'0', '*'}, {0xA6, '*'}, {0xDC, '*'},
    {'U', '4'}, {'u', '4'}, {0xC5, '4'},
    {'I', '5'}, {'i', '5'}, {0xC6, '5'},
    {'O', '6'}, {'o', '6'}, {0xD7, '6'},
    {'P', '+'}, {'p', '+'}, {0xBE, '+'},
    {'J', '1'}, {'j', '1'}, {0xCF, '1'},
    {'K', '2'}, {'k', '2'}, {0xC9, '2'},
    {'L', '3'}, {'l', '3'}, {0xD8, '3'},
    {'+', '='}, {';', '='}, {0xDA, '='},
    {'M', '0'}, {'m', '0'}, {0xD3, '0'},
    {'<', ','}, {0xA4, ','}, {0xC8, ','},
    {'>', '.'}, {0xA1, '.'}, {0xD9, '.'},
    {'/', 0x0D}, {'?', 0x0D}, {0xA5, 0x0D}, {0xD2, 0x0D},
    {'1', DeadKeyCode}, {'2', DeadKeyCode}, {'3', DeadKeyCode}, {'4', DeadKeyCode}, {'6', DeadKeyCode},
};
// clang-format on

// clang-format off
constexpr CodeMapping directionLetters[] = {
    {'A', KeyRight}, {'a', KeyRight}, {'F', KeyRight}, {'f', KeyRight}, {0xB1, KeyRight}, {0xCA, KeyRight},
    {'D', KeyLeft}, {'d', KeyLeft}, {0xAF, KeyLeft}, {0xBC, KeyLeft},
    {'R', KeyUp}, {'r', KeyUp}, {0xBD, KeyUp},
    {'V', KeyDown}, {'v', KeyDown}, {0xCB, KeyDown},
};
// clang-format on

// One lookup: the mapped code, or the code itself when it is not listed.
template <std::size_t N>
std::uint8_t lookUp(const CodeMapping (&table)[N], std::uint8_t code) {
    for (const CodeMapping& m : table) {
        if (m.from == code) {
            return m.to;
        }
    }
    return code;
}

}  // namespace

void readModifier() {
    switch (modifierState()) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 9: gameState.modifier = ModifierShift; break;
    case 16:
    case 18:
    case 20:
    case 22: gameState.modifier = ModifierCtrl; break;
    default: break;
    }
}

bool keyAllowed() {
    std::uint8_t scan = scanCode();
    if (gameState.keyLayout > 0) {
        // The desktop pad's keys, and the codes the notebook mapping itself
        // produces for cells 20, 1 and 2.
        if (scan >= 0x3E && scan <= 0x50) return false;
        return gameState.keyCode != 0x0D && gameState.keyCode != 0x1A && gameState.keyCode != 0x1F;
    }
    if (gameState.keyLayout == 0) {
        return scan < 0x62;  // the function keys type digits and punctuation
    }
    return true;
}

void mapDirectionLetter() { gameState.keyCode = lookUp(directionLetters, gameState.keyCode); }

void showLayoutNote(std::int16_t layout) {
    writeConsole("\033[25;1H\033[0K");
    switch (layout) {
    case LayoutDesktop: writeText("  ２０キーを持つデスクトップパソコン用  "_sj); break;
    case LayoutNotebookF5: writeText("  １０個のファンクションキーを持つ、ノートパソコン用  (左上角＝Ｆ５)"_sj); break;
    case LayoutNotebookF6: writeText("  １２個のファンクションキーを持つ、ノートパソコン用  (左上角＝Ｆ６)"_sj); break;
    default: break;
    }
}

void cycleKeyLayout() {
    KeyLayout next = LayoutDesktop;
    void (*tune)() = tuneClick;
    switch (gameState.keyLayout) {
    case LayoutDesktop:
        next = LayoutNotebookF5;
        tune = tuneSingle;
        break;
    case LayoutNotebookF5:
        next = LayoutNotebookF6;
        tune = tuneDouble;
        break;
    default: break;
    }
    gameState.keyLayout = next;
    showLayoutNote(next);
    tune();
    speak(layoutWords[next]);
    noteOutcome(KeyOutcome::LayoutChanged, 0, next);
}

void mapNotebookKey() {
    std::uint8_t scan = scanCode();
    std::uint8_t& code = gameState.keyCode;
    // The main keys 1 to 5 type what F1 to F10 type; the scan code tells
    // them apart, and they name nothing here.
    if (scan >= 0x01 && scan <= 0x05) {
        code = 0;
        return;
    }
    if (gameState.keyLayout == LayoutNotebookF6) {
        // F6, F7 and F8 take the cells that F5, F6 and F7 have in the other
        // notebook layout; F5 names nothing.
        switch (code) {
        case '!': code = '5'; break;
        case '"': code = '!'; break;
        case '#': code = '"'; break;
        case '5': code = DeadKeyCode; break;
        default: break;
        }
    }
    if (gameState.keyLayout == LayoutNotebookF5 && code == '$') {
        code = DeadKeyCode;  // F9 lies outside the block
        return;
    }
    if (code == '-' || code == '=' || code == '*') {
        code = DeadKeyCode;
    }
    code = lookUp(notebookCells, code);
}

void cellFromKeyCode() {
    if (gameState.keyLayout != LayoutDesktop) {
        mapNotebookKey();
    }
    cellFromPadCode();
}

void cellFromPadCode() {
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (PadCode[cell] == gameState.keyCode) {
            gameState.keyCell = static_cast<std::int16_t>(cell);
            gameState.cellKeyFlag = 1;
            return;
        }
    }
    gameState.cellKeyFlag = 0;
}
