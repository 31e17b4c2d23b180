// SPDX-License-Identifier: MIT
// The window on X11, where Xlib does beside SDL what SDL cannot: the
// picture put straight into the window in the screen's own pixel format
// (SDL's window surface knows no 30-bit screen and no screen of colour
// cells, and waits for the X server after every frame), the window's real
// size (SDL takes a full screen it asked for as granted, even with no
// window manager to grant it), the X keycode of a key (SDL gives the pad's
// comma key the pad full stop's scancode), and the title once changed.
#pragma once

#include <SDL.h>

#include "output.h"

namespace window::x11 {

// Whether SDL's video driver is X11's.
bool inUse();

// Before the window is made: SDL is to make it with the screen's own
// visual (the one the desktop draws with), not the DirectColor visual it
// prefers, so that the window shows the screen's colours without a colour
// map of its own, on an 8-bit screen too.
void useScreenVisual();

// The output into the window.  Null, and the reason, when the screen's
// pixels are of a size it cannot draw.
Output* output(SDL_Window* window, const char** failure);

// The window's title changed, as window managers read it (_NET_WM_NAME and
// WM_NAME, UTF-8).  SDL's own change of it leaves _NET_WM_NAME as it was
// and leaks the text it made for it (Xlib finds no conversion to the C
// locale's characters); the title SDL sets when it makes the window stands.
void setTitle(SDL_Window* window, const char* utf8);

// Window-manager events (which the host asks SDL for) as they come, each
// just before the SDL events it makes.
void noteEvent(const SDL_Event& event);

// Whether the key that went down last is the numeric pad's comma key.
bool padCommaDown();

}  // namespace window::x11
