// build/zomo: the game in a real terminal.  The terminal is taken over, the
// sound device opened, and the game runs until it leaves through
// exitProgram, which gives the terminal back.
#include <cstdio>

#include "platform/no_bus_autolaunch.h"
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
