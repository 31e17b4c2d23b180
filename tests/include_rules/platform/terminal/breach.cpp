// SPDX-License-Identifier: MIT
// A front end reading the game's record; the host's headers are its own.
#include <termios.h>
#include "app/game_state.h"
#include "platform/pc98/machine.h"
#include "platform/play_on.h"
