// build/zomo-window: the game in a window of its own.  The window is opened
// first (SDL video on the main thread), then the sound device, and the game
// runs until it leaves through exitProgram or the window is closed.
#include <cstdio>

#include "platform/no_bus_autolaunch.h"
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
