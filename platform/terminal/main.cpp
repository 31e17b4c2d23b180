// build/zomo: the game in a real terminal.  The terminal is taken over, the
// sound device opened, and the game runs until it leaves through
// exitProgram, which gives the terminal back.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/services.h"
#include "terminal_host.h"
#if ZOMO_SDL_SOUND
#include "platform/sound/sdl_sound.h"
#endif
#if ZOMO_SPEECHD
#include "platform/speech/speechd_host.h"
#endif
#include "platform/silent/silent.h"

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
    static pc98::Machine machine;
    pc98::Frontend* terminal = term::start(machine);
    if (terminal == nullptr) {
        std::fputs("zomo: the game needs a terminal to play in\n", stderr);
        return 2;
    }
    noBusAutolaunch();
#if ZOMO_SDL_SOUND
    pc98::Speaker& speaker = sound::sdlSpeaker(*terminal);
#else
    static silent::Speaker speaker;
#endif
#if ZOMO_SPEECHD
    pc98::SpeechDriver& words = speech::speechd();
#else
    static silent::NoSpeech words;
#endif
    machine.host = pc98::Host {terminal, &speaker, &words};
    services::attach(machine);
    speaker.start();
    runGame(argc, argv);
}
