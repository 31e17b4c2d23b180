// For the programs' main(): the sound and speech back ends the program was
// built with (SDL and speech-dispatcher, or the silent stand-ins) joined
// with its front end on the machine, and the game run there.  The program's
// target says which it has (ZOMO_SDL_SOUND, ZOMO_SPEECHD).
#pragma once

#include "platform/platform.h"
#include "platform/services.h"
#if ZOMO_SDL_SOUND
#include "platform/sound/sdl_sound.h"
#endif
#if ZOMO_SPEECHD
#include "platform/speech/speechd_host.h"
#endif
#include "platform/silent/silent.h"

[[noreturn]] inline void playOn(pc98::Machine& machine, pc98::Frontend& frontend, int argc, char** argv) {
#if ZOMO_SDL_SOUND
    pc98::Speaker& speaker = sound::sdlSpeaker(frontend);
#else
    static silent::Speaker speaker;
#endif
#if ZOMO_SPEECHD
    pc98::SpeechDriver& words = speech::speechd();
#else
    static silent::NoSpeech words;
#endif
    machine.host = pc98::Host {&frontend, &speaker, &words};
    services::attach(machine);
    speaker.start();
    runGame(argc, argv);
}
