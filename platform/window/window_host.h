// SPDX-License-Identifier: MIT
// The window front end: the PC-98 screen drawn by the rasteriser in an SDL2
// window, the keys from SDL's keyboard events.
#pragma once

#include "platform/pc98/machine.h"

namespace window {

// Opens the window (SDL video, on the calling thread, which must be the
// main one and must come before anything else of SDL starts, the sound
// included).  Null, and the reason in a line, when there is no display to
// open it on or the display cannot show the picture.
pc98::Frontend* start(pc98::Machine& machine, const char** failure);

}  // namespace window
