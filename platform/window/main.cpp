// SPDX-License-Identifier: MIT
// build/zomo-window: the game in a window of its own.  The window is opened
// first (SDL video on the main thread), then the sound device, and the game
// runs until it leaves through exitProgram or the window is closed.
#include <cstdio>

#include "platform/no_bus_autolaunch.h"
#include "platform/play_on.h"
#include "window_host.h"

int main(int argc, char** argv) {
    static pc98::Machine machine;
    noBusAutolaunch();
    const char* failure = "";
    pc98::Frontend* screen = window::start(machine, &failure);
    if (screen == nullptr) {
        std::fprintf(stderr, "zomo-window: %s\n", failure);
        return 2;
    }
    playOn(machine, *screen, argc, argv);
}
