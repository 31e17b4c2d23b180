// build/zomo: the game in a real terminal.  The terminal is taken over, the
// sound device opened, and the game runs until it leaves through
// exitProgram, which gives the terminal back.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"
#include "terminal_host.h"

namespace {

// With no session bus to be found, libdbus would start one itself (under X,
// `dbus-launch --autolaunch` and a dbus-daemon) the moment SDL's audio looks
// for a bus, and both would outlive the game.  An address that names no
// transport makes the look fail instead; a bus that is there (the variable
// set, or the user bus socket in XDG_RUNTIME_DIR) is left to be used.
void noBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != 0) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    if (runtime != nullptr && *runtime != 0 && ::stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 &&
        S_ISSOCK(socket.st_mode)) {
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (!term::start()) {
        std::fputs("zomo: the game needs a terminal to play in\n", stderr);
        return 2;
    }
    noBusAutolaunch();
    host::startSound();
    runGame(argc, argv);
}
