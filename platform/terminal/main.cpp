// build/zomo: the game in a real terminal.  The terminal is taken over, the
// sound device opened, and the game runs until it leaves through
// exitProgram, which gives the terminal back.
#include <cstdio>

#include "platform/host.h"
#include "platform/platform.h"
#include "terminal_host.h"

int main(int argc, char** argv) {
    if (!term::start()) {
        std::fputs("zomo: the game needs a terminal to play in\n", stderr);
        return 2;
    }
    host::startSound();
    runGame(argc, argv);
}
