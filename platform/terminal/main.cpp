// SPDX-License-Identifier: MIT
// build/zomo: the game in a real terminal.  The terminal is taken over, the
// sound device opened, and the game runs until it leaves through
// exitProgram, which gives the terminal back.
#include <cstdio>

#include "platform/no_bus_autolaunch.h"
#include "platform/play_on.h"
#include "terminal_host.h"

int main(int argc, char** argv) {
    static pc98::Machine machine;
    pc98::Frontend* terminal = term::start(machine);
    if (terminal == nullptr) {
        std::fputs("zomo: the game needs a terminal to play in\n", stderr);
        return 2;
    }
    noBusAutolaunch();
    playOn(machine, *terminal, argc, argv);
}
