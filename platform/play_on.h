// SPDX-License-Identifier: MIT
// For the programs' main(): a front end joined on the machine with a speaker
// and a speech driver, and the game run there.  A program hands its own
// (the web page: its audio graph and the browser's voice), or takes the sound
// and speech back ends it was built with (SDL and speech-dispatcher, or the
// silent stand-ins): the program's target says which it has
// (ZOMO_SDL_SOUND, ZOMO_SPEECHD).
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

// Fills in the machine's host, attaches the services, opens the speaker and
// runs the game.
[[noreturn]] inline void playOn(pc98::Machine& machine, pc98::Frontend& frontend, pc98::Speaker& speaker,
                                pc98::SpeechDriver& words, int argc, char** argv) {
    machine.host = pc98::Host {&frontend, &speaker, &words};
    services::attach(machine);
    speaker.start();
    runGame(argc, argv);
}

// The same with the sound and speech back ends the program was built with.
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
    playOn(machine, frontend, speaker, words, argc, argv);
}
