// build/zomo-window: the game in a window of its own.  The window is opened
// first (SDL video on the main thread), then the sound device, and the game
// runs until it leaves through exitProgram or the window is closed.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/services.h"
#include "window_host.h"
#if ZOMO_SDL_SOUND
#include "platform/sound/sdl_sound.h"
#endif
#if ZOMO_SPEECHD
#include "platform/speech/speechd_host.h"
#endif
#include "platform/silent/silent.h"

namespace {

// As in build/zomo: with no session bus, libdbus would start one the moment
// SDL looks for it, and it would outlive the game.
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
    noBusAutolaunch();
    pc98::Frontend* screen = window::start(machine);
    if (screen == nullptr) {
        std::fputs("zomo-window: no display to open the game's window on\n", stderr);
        return 2;
    }
#if ZOMO_SDL_SOUND
    pc98::Speaker& speaker = sound::sdlSpeaker(*screen);
#else
    static silent::Speaker speaker;
#endif
#if ZOMO_SPEECHD
    pc98::SpeechDriver& words = speech::speechd();
#else
    static silent::NoSpeech words;
#endif
    machine.host = pc98::Host {screen, &speaker, &words};
    services::attach(machine);
    speaker.start();
    runGame(argc, argv);
}
