// SPDX-License-Identifier: MIT
// The mouse in the window, as a touch screen plays on the page: a click on
// a cell of the box picks the piece there and a drag slides the piece it
// starts on, by the platform's pointer's rule (platform/pointer.h), which
// strikes the keys a player would strike and nothing outside play.  The
// window's pixels become screen dots through the picture's placement, at
// any scale, with the 4:3 dots and filling the screen.  A press while the
// guide shows hides it and is the guide's, its release too.  A click or a
// drag made while the game is busy with a routine is not lost: it acts once
// the game waits for a key again.
#pragma once

#include <SDL.h>

#include "output.h"
#include "platform/pc98/keyboard.h"

namespace window {

// A mouse button event in a window whose picture is placed as `placed`:
// true when it struck keys on the keyboard.  Only the left button plays.
// busy: the game is running one of its routines (a slide's tune, a delay)
// rather than waiting for a key; a click or drag that ends then waits, as
// keys typed ahead do, for the game's next wait for a key.
bool mouseButton(const SDL_MouseButtonEvent& button, SDL_Window* window, Output& output, const Placement& placed,
                 pc98::Keyboard& keyboard, bool busy);

// The game waits for a key: the clicks and drags that ended while it was
// busy are struck now, in order, when it waits in play, and come to nothing
// when it waits anywhere else (a course to choose, a question), as the
// pointer's rule has it.  True when they struck keys.
bool mouseGameWaits(pc98::Keyboard& keyboard);

}  // namespace window
