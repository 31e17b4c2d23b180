// SPDX-License-Identifier: MIT
// The PC-98 machine of a running program: its text console, keyboard,
// beeper and delay timeline in one object, and the host that shows it.
//
// A program makes one Machine and hands it to its front end once (which feeds
// the keyboard and shows the console); playOn (platform/play_on.h) then fills
// in the host below, gives the machine to the game's services
// (platform/services.h) and runs the game (the headless machine of the tests
// does the same itself for each run).  Nothing here knows a host; the
// front ends know this and nothing of the services or the game.
#pragma once

#include <algorithm>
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

// The beeper as the game last set it, and the timeline that its changes and
// the game's delays are stamped on.
//
// Delays run on a timeline of absolute deadlines: each delay ends exactly
// its length after the previous one, however late the host woke, and every
// tone change is stamped with its moment on that timeline.  So a tune's
// notes last their delays to the sample wherever the speaker is rendered.
// The timeline only starts again from the clock's present reading while the
// beeper is silent: a tune is never stretched by a late wake-up, it starts
// late as a whole at worst.
class Beeper {
public:
    // Sounds the counter's tone (sounding) or silences the beeper, and tells
    // the speaker so, stamped with the timeline's present moment.
    void set(Speaker& speaker, Clock& clock, bool sounding, std::uint16_t counter) {
        std::uint64_t at = now(clock);
        counter_ = counter;
        sounding_ = sounding;
        speaker.change(sounding, counter, at);
    }

    // A delay of this many milliseconds from the timeline's present moment:
    // the moment on the clock when it ends, where the timeline then stands.
    std::uint64_t delay(Clock& clock, unsigned milliseconds) {
        atUs_ = now(clock) + static_cast<std::uint64_t>(milliseconds) * 1000;
        return atUs_;
    }

    std::uint16_t counter() const { return counter_; }

private:
    // The present moment of the timeline.  While the beeper sounds it is the
    // end of the last delay, however late the game woke from it, so the
    // notes of a tune follow one another exactly.  While it is silent the
    // timeline keeps up with the clock: a tune starts when the game starts
    // it.
    std::uint64_t now(Clock& clock) {
        if (!sounding_) {
            atUs_ = std::max(atUs_, clock.monotonicUs());
        }
        return atUs_;
    }

    std::uint16_t counter_ = beeperCounter(2000);
    bool sounding_ = false;
    std::uint64_t atUs_ = 0;  // where the last delay ended, on the clock
};

// The speech driver: a speech server, or nothing.
class SpeechDriver {
public:
    // Whether a speech server is there.  The driver decides once, the first
    // time it is asked, and keeps to that answer.
    virtual bool available() = 0;
    // Hands a Shift-JIS word of the game to the speech server, cutting off
    // what it says; never waits for it.
    virtual void say(const char* sjisText) = 0;
    // Hands over words of the platform's own, UTF-8 and in the driver's
    // language (platform/readout.h): words a player asked for, which cut off
    // what is being said, or fuller words that follow the game's own word
    // for the same key (follows), never cutting it off.
    virtual void sayText(const char* utf8Text, bool follows) {
        (void)utf8Text;
        (void)follows;
    }
    // The game is about to wait (a delay, a key): a driver that gathers what
    // it is handed sends it now, at one go.
    virtual void handOver() {}
    // The language the driver speaks ("ja", "en"): the platform's words are
    // put together in it.
    virtual const char* language() { return "ja"; }
    // Whether the player asked for fuller words (ZOMO_WORDS=full, the page's
    // choice).
    virtual bool fullerWords() { return false; }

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

    Beeper beeper;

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
