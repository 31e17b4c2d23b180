// SPDX-License-Identifier: MIT
// The three key layouts that give every cell of the box a key at the same
// place in a 4 x 5 block, the test that refuses keys foreign to the layout in
// force, the direction letters, the N key's layout cycle, and SHIFT and CTRL.
// Everything works on the key's character (gameState.keyCode) and its scan
// code (the high byte of gameState.peekedKey).
#pragma once

#include <cstdint>

#include "app/game_types.h"     // KeyLayout, Modifier
#include "platform/platform.h"  // "..."_sj

// Key codes the game acts on once the mappings have run.
inline constexpr std::uint8_t KeyRight = 0x0C;
inline constexpr std::uint8_t KeyLeft = 0x07;
inline constexpr std::uint8_t KeyUp = 0x0B;
inline constexpr std::uint8_t KeyDown = 0x0A;
inline constexpr std::uint8_t DeadKeyCode = 0xCD;  // names nothing

// The codes that name cells 1..20, laid out like the desktop pad.
// clang-format off
inline constexpr std::uint8_t PadCode[21] = {
    0,
    0x1A, 0x1F, '-', '/',
    '7', '8', '9', '*',
    '4', '5', '6', '+',
    '1', '2', '3', '=',
    '0', ',', '.', 0x0D,
};
// clang-format on

// The word said when the N key brings a layout in, by KeyLayout.
inline constexpr const char* layoutWords[] = {"ﾃﾞｽｸﾄｯﾌﾟ"_sj, "ﾉｰﾄｲﾁ"_sj, "ﾉｰﾄﾆ"_sj};
inline constexpr int KeyLayoutCount = 3;

// May latch ModifierShift or ModifierCtrl from the key-state byte; never
// clears the latch.
void readModifier();
bool keyAllowed();
void mapDirectionLetter();
void cycleKeyLayout();
void showLayoutNote(std::int16_t layout);
void mapNotebookKey();
void cellFromPadCode();
// The cell the key's code names in the layout in force (cellKeyFlag and
// keyCell): the notebook mapping first in a notebook layout, then the pad
// codes.
void cellFromKeyCode();
