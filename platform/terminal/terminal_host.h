// SPDX-License-Identifier: MIT
// The terminal front end of the game: the machine's screen, keyboard, clock
// and way out on a real terminal.
#pragma once

#include "platform/pc98/machine.h"

namespace term {

// Takes the terminal over for the game, to show this machine's console and
// type on its keyboard; nullptr when the program has no terminal.  Call once,
// before the game starts.
pc98::Frontend* start(pc98::Machine& machine);

}  // namespace term
