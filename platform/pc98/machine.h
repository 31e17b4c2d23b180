// The PC-98 machine of a running program: its text console, keyboard,
// beeper and delay timeline in one object, and the host that shows it.
//
// A program makes one Machine, hands it to its front end once (which feeds
// the keyboard and shows the console), fills in the host below, and gives it
// to the game's services (platform/services.h).  Nothing here knows a host;
// the front ends know this and nothing of the services or the game.
#pragma once

#include <cstdint>

#include "beeper.h"
#include "keyboard.h"
#include "text_console.h"

namespace pc98 {

// A monotonic clock in microseconds.
class Clock {
public:
    virtual std::uint64_t monotonicUs() = 0;

protected:
    ~Clock() = default;
};

// The host's screen, keyboard, clock and way out.
class Frontend : public Clock {
public:
    // Shows the console's present picture.  Called whenever the game is
    // about to wait: before a delay, a key read, and a poll that finds no key.
    virtual void present() = 0;

    // Waits at most timeoutMs (-1: as long as it takes) for input, putting
    // every key that arrives into the machine's keyboard (and the key-state
    // byte).  Returns as soon as something arrived or the time is up.
    virtual void waitForInput(int timeoutMs) = 0;

    // Sleeps until the clock reaches deadlineUs, reading input into the
    // keyboard meanwhile.  Returns at once for a deadline already past.
    virtual void sleepUntilUs(std::uint64_t deadlineUs) = 0;

    // Gives the host back (terminal restored, sound and speech closed) and
    // ends the process with the code.
    [[noreturn]] virtual void exitProcess(int code) = 0;

protected:
    ~Frontend() = default;
};

// The speaker: the host's sound device, or nothing.
class Speaker {
public:
    // Opens the sound device, before the game starts, so that the first tune
    // is on time.  Without a device the game goes on silently with the same
    // timing.
    virtual void start() = 0;

    // The speaker, from the moment atUs of the clock on, sounds the
    // counter's tone (sounding) or is silent.  Moments never go backwards.
    // A change from silence comes at the clock's present reading; while the
    // speaker sounds, each change comes exactly the delay after the one
    // before, even when the game woke late from that delay and the moment is
    // already past, so a renderer can give every note its exact length.
    virtual void change(bool sounding, std::uint16_t counter, std::uint64_t atUs) = 0;

    // Returns once everything scheduled has been sounded (used before exit,
    // so the farewell tune is heard whole).
    virtual void drain() = 0;

protected:
    ~Speaker() = default;
};

// The speech driver: a speech server, or nothing.
class SpeechDriver {
public:
    // Whether a speech server is there.  The driver decides once, the first
    // time it is asked, and keeps to that answer.
    virtual bool available() = 0;
    // Hands a Shift-JIS word to the speech server; never waits for it.
    virtual void say(const char* sjisText) = 0;

protected:
    ~SpeechDriver() = default;
};

struct Host {
    Frontend* frontend = nullptr;
    Speaker* speaker = nullptr;
    SpeechDriver* speech = nullptr;
};

struct Machine {
    TextConsole console;
    Keyboard keyboard;

    // The beeper as last set: its counter, and whether it sounds.
    std::uint16_t toneCounter = beeperCounter(2000);
    bool toneSounding = false;
    // Where the last delay ended, on the host's clock.
    std::uint64_t timelineUs = 0;

    Host host;

    // Back to power-on: cleared screen, empty key buffer, default function
    // keys, silent beeper, timeline forgotten.  The host stays.  For a fresh
    // run in the same process (the headless back end runs many games one
    // after another).
    void reset() {
        Host kept = host;
        *this = Machine();
        host = kept;
    }
};

}  // namespace pc98
