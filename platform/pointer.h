// SPDX-License-Identifier: MIT
// The pointer's rule, one for touch and the mouse: a press and its release
// at two dots of the 640 x 400 screen become the keys a player would strike.
//
// - A tap (a release less than a quarter of a box cell from the press, each
//   way) on a cell of the box strikes the key that picks that cell in the
//   key layout in force.  A tap anywhere else strikes nothing.
// - A drag (a quarter of a cell or more) strikes the arrow of its direction
//   (its longer way; across when both are equal).  From a cell whose piece
//   is not the picked one it first strikes that cell's key, so the piece
//   under the drag's start is the one that slides; also when keys struck
//   before are still to be taken, since the pick may be about to change.  A
//   drag from outside the box strikes the arrow alone: the picked piece
//   slides, as with the arrow keys.
// - While the game is not polling for a key in play (course selection, the
//   quit dialog, the decoy page, the win's question, or a routine of the
//   game running), nothing is struck: no tap there can do what a key would
//   and the player did not mean.
//
// The game is asked what lies under the pointer through the platform header
// (platform.h), and the keys are PC-98 keys as the machine's keyboard takes
// them (pc98::Keyboard::press).
#pragma once

#include <cstdint>

#include "platform/pc98/keyboard.h"

namespace pointer {

// A dot of the screen: x from 0 (left) to 639, y from 0 (top) to 399.
struct Dot {
    int x;
    int y;
};

// A key struck: its scan code, and the character it types (0 for a key of
// the function-key service, which types its definition).
struct Key {
    std::uint8_t scan;
    std::uint8_t character;
    friend bool operator==(const Key&, const Key&) = default;
};

// The keys of one press and release, in the order struck.
struct Keys {
    Key keys[2] {};
    int count = 0;
};

// The keys a press and its release strike.  keyboard: the machine's, whose
// function-key definitions say what each key types; keysPending: keys
// struck before have not all been taken by the game yet.
Keys keysOf(Dot press, Dot release, const pc98::Keyboard& keyboard, bool keysPending);

// The same keys, struck on the keyboard at once (keys still in its buffer
// count as pending).
void strike(pc98::Keyboard& keyboard, Dot press, Dot release);

}  // namespace pointer
