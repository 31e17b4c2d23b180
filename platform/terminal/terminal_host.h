// The terminal back end of the game: the host hooks of platform/host.h for
// the screen, the keyboard, the clock and the way out, on a real terminal.
#pragma once

namespace term {

// Takes the terminal over for the game; false when the program has no
// terminal.  Call before the game starts.
bool start();

}  // namespace term
