// What a back end provides to the machine model: the host's screen, keyboard,
// clock, speaker and speech.  platform/services.cpp carries out every game
// operation on the shared PC-98 model (platform/machine.h) and calls these
// hooks only where the host must act.  Each back end (headless, terminal,
// sound, speech) implements its share of them; the build links one of each.
//
// Never included by the game's own directories.
#pragma once

#include <cstdint>

namespace host {

// ---- Screen and keyboard (headless or terminal) ---------------------------

// Shows the console model's present picture.  Called whenever the game is
// about to wait: before a delay, a key read, and a poll that finds no key.
void present();

// Waits at most timeoutMs (-1: as long as it takes) for input, putting every
// key that arrives into the machine's keyboard (and the key-state byte).
// Returns as soon as something arrived or the time is up.
void waitForInput(int timeoutMs);

// A monotonic clock in microseconds.
std::uint64_t monotonicUs();

// Sleeps until the monotonic clock reaches deadlineUs, reading input into the
// keyboard meanwhile.  Returns at once for a deadline already past.
void sleepUntilUs(std::uint64_t deadlineUs);

// Gives the host back (terminal restored, sound and speech closed) and ends
// the process with the code.
[[noreturn]] void exitProcess(int code);

// ---- Speaker (headless, or a sound device) --------------------------------

// Opens the sound device, before the game starts, so that the first tune is
// on time.  Without a device the game goes on silently with the same timing.
void startSound();

// The speaker, from the moment atUs of the monotonic clock on, sounds the
// counter's tone (sounding) or is silent.  Moments never go backwards.  A
// change from silence comes at the clock's present reading; while the
// speaker sounds, each change comes exactly the delay after the one before,
// even when the game woke late from that delay and the moment is already
// past, so a renderer can give every note its exact length.
void beeperChange(bool sounding, std::uint16_t counter, std::uint64_t atUs);

// Returns once everything scheduled has been sounded (used before exit, so
// the farewell tune is heard whole).
void beeperDrain();

// ---- Speech (headless, or a speech server) --------------------------------

// Whether a speech server is there; asked once, when the game first looks.
bool speechAvailable();
// Hands a Shift-JIS word to the speech server; never waits for it.
void speechSay(const char* sjisText);

}  // namespace host
