// SPDX-License-Identifier: MIT
// A test may include anything.
#include "app/game_state.h"
#include <SDL.h>
