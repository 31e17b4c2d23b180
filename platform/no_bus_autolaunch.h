// SPDX-License-Identifier: MIT
// For the programs' main(): with no session bus to be found, libdbus would
// start one itself (under X, `dbus-launch --autolaunch` and a dbus-daemon)
// the moment SDL looks for a bus, and both would outlive the game.  An
// address that names no transport makes the look fail instead; a bus that
// is there (the variable set, or the user bus socket in XDG_RUNTIME_DIR) is
// left to be used.  Call it before SDL starts.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

inline void noBusAutolaunch() {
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
