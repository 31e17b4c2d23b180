// SPDX-License-Identifier: MIT
// A front end reading the game's box; the rasteriser is its to use.
#include "platform/raster/rasteriser.h"
#include "puzzle/board.h"
