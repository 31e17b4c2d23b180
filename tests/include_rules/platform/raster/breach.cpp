// SPDX-License-Identifier: MIT
// The rasteriser reaching out to a host library.
#include <SDL.h>
