// SPDX-License-Identifier: MIT
// A test may include anything.
#include <SDL.h>
#include "app/game_state.h"
