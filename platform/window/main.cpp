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
    pc98::Frontend* screen = window::start(machine);
    if (screen == nullptr) {
        std::fputs("zomo-window: no display to open the game's window on\n", stderr);
        return 2;
    }
    playOn(machine, *screen, argc, argv);
}
