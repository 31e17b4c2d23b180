// SPDX-License-Identifier: MIT
// Where the window's picture goes: straight into the X window on X11 (in
// the screen's own pixel format, no round trip to the X server a frame),
// else SDL's window surface, converted to whatever format SDL gives it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "placement.h"

namespace window {

class Output {
public:
    virtual ~Output() = default;
    // The window's drawable size now, in pixels.
    virtual Size size() = 0;
    // A window event came: the size may have changed.
    virtual void windowChanged() {}
    // Shows the picture at its placement: canvas holds it at the window's
    // scale, p.width × p.height pixels of R G B A.  Whole: the whole window,
    // black around the picture; else only these areas of the picture.
    virtual void show(const std::uint8_t* canvas, const Placement& p, const std::vector<Area>& areas, bool whole) = 0;
};

// Output into SDL's window surface.  Null, and the reason, when SDL has none
// for the window.
Output* surfaceOutput(SDL_Window* window, const char** failure);

}  // namespace window
