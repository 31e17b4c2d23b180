// SPDX-License-Identifier: MIT
// The headless back end: the whole game run inside a test, with keys from a
// script, a virtual millisecond clock, and every tone and spoken word
// recorded.  Thirty minutes of play take milliseconds.
//
//   headless::Script script;
//   script.key(headless::keys::Return).text("5").key(headless::keys::Down).stop();
//   headless::Result run = headless::play({"3"}, script);
//   // run.end, run.exitCode, run.tones, run.words, machine::console() ...
//
// Keys are PC-98 keys (scan code and character) and go through the
// function-key table as on the real machine.  A key without a time is typed
// when the game next waits for input; a key given a time with at() is typed
// when the virtual clock reaches it, even in the middle of a tune.  When the
// script runs out while the game waits for input the run ends with
// End::ScriptRanOut, which tests treat as a failure; stop() ends it on
// purpose, leaving the game's state and screen to be looked at.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/pc98/machine.h"

namespace headless {

struct Key {
    std::uint8_t scan;
    std::uint8_t character;
    friend bool operator==(const Key&, const Key&) = default;
};
// "scan 0x1C, character 0x0D" in test listings and failures.
void PrintTo(const Key& key, std::ostream* os);

namespace keys {
inline constexpr Key Esc {pc98::scan::Esc, 0x1B};
inline constexpr Key Tab {pc98::scan::Tab, 0x09};
inline constexpr Key Return {pc98::scan::Return, 0x0D};
inline constexpr Key Space {pc98::scan::Space, 0x20};
inline constexpr Key Up {pc98::scan::Up, 0};
inline constexpr Key Left {pc98::scan::Left, 0};
inline constexpr Key Right {pc98::scan::Right, 0};
inline constexpr Key Down {pc98::scan::Down, 0};
inline constexpr Key HomeClr {pc98::scan::HomeClr, 0};
inline constexpr Key Help {pc98::scan::Help, 0};
inline constexpr Key RollUp {pc98::scan::RollUp, 0};
inline constexpr Key Ins {pc98::scan::Ins, 0};
inline constexpr Key Vf5 {pc98::scan::Vf1 + 4, 0};
// F1..F10 (SHIFT comes from the key-state byte).
constexpr Key function(int n) { return Key {static_cast<std::uint8_t>(pc98::scan::F1 + n - 1), 0}; }
// The main keyboard's key that types this character (JIS layout; SHIFT
// characters are given with the scan code of their key, key state unchanged).
Key main(char character);
// The numeric pad's key for - / 7 8 9 * 4 5 6 + 1 2 3 = 0 , .
Key pad(char character);
// A key of the main keyboard in kana mode: the key's scan code with the
// half-width katakana byte it types.
Key kana(std::uint8_t scan, std::uint8_t katakana);
}  // namespace keys

class Script {
public:
    struct Step {
        enum class Kind { Key, KeyState, Idle, Action, Stop } kind;
        Key key {};
        std::uint8_t state = 0;
        std::int64_t atMs = -1;  // -1: when the game next waits for input
        std::uint64_t idleMs = 0;
        std::function<void()> action {};
    };

    Script& key(Key k);
    Script& keys(std::initializer_list<Key> ks);
    // Main-keyboard keys for each character of an ASCII text.
    Script& text(const char* characters);
    // The key-state byte (SHIFT, CAPS, KANA, GRPH, CTRL) from this step on.
    Script& state(std::uint8_t keyState);
    // The player does nothing for this long; the virtual clock runs on.
    Script& idle(std::uint64_t milliseconds);
    // The player does something else on the machine (through a front end's
    // rule that strikes keys on machine::keyboard(), say), as a key would.
    Script& act(std::function<void()> action);
    // The next step happens when the virtual clock reaches this many
    // milliseconds after the run began, whatever the game is doing.
    Script& at(std::int64_t milliseconds);
    // The test ends here on purpose.
    Script& stop();

    const std::vector<Step>& steps() const { return steps_; }

private:
    Script& add(Step step);
    std::vector<Step> steps_;
    std::int64_t pendingAt_ = -1;
};

struct ToneEvent {
    std::uint64_t atUs;  // virtual time since the run began
    bool sounding;
    std::uint16_t counter;
};

// One note as heard: the speaker's frequency request (the counter) and how
// long it lasted until the next change.
struct Note {
    bool sounding;
    std::uint16_t counter;
    std::uint64_t durationUs;
};

struct Options {
    bool speechPresent = false;
    // What the speech driver asks the platform's words for: their language
    // ("ja", "en") and whether fuller words follow the game's own.
    std::string language = "ja";
    bool fullerWords = false;
    // Virtual clock at the start of the run, in seconds (secondsNow reads it).
    std::uint64_t startSeconds = 1000;
    // Whether tones and words are kept in the Result; a very long session
    // may do without them.
    bool record = true;
    // Called each time the game shows the screen (before every delay, key
    // read and idle poll), to look at pictures that do not last.
    std::function<void()> onPresent;
    // Called once the machine is reset and before the game starts: the
    // machine as the user left it (their own function keys, say).
    std::function<void()> beforeStart;
    // Called each time the game waits for input (a key read, or a poll that
    // found no key), before the script is looked at: a test can check the
    // game between keys, or play it by itself.  Returning true says it gave
    // input (pressed a key or changed the key state on machine::keyboard()),
    // and the game goes on without taking a step of the script.
    std::function<bool()> onInputWait;
};

// Something handed to the speech driver: a word of the game (Shift-JIS), or
// words of the platform's own (UTF-8; follows: after the game's word, not
// cutting it off).
struct Said {
    std::string text;
    bool platform = false;
    bool follows = false;
    friend bool operator==(const Said&, const Said&) = default;
};

struct Result {
    enum class End { Exited, Stopped, ScriptRanOut, Returned } end = End::ScriptRanOut;
    int exitCode = -1;
    std::vector<ToneEvent> tones;
    std::vector<std::string> words;  // Shift-JIS, as handed to the driver
    std::vector<Said> said;          // the game's words and the platform's, in the order handed over
    std::uint64_t elapsedUs = 0;     // virtual time at the end
    int presents = 0;

    // The notes between tone changes, in order; a change with no time before
    // the next one still appears, with duration 0.
    std::vector<Note> notes() const;
};

// Runs the game from its entry point with these command-line words (the
// program name is added) until it exits or the script ends.  The machine is
// reset first; after the run, machine::console() and the game's state show
// where it stopped.
Result play(const std::vector<std::string>& arguments, const Script& script, Options options = {});

// Runs one procedure of the game on the headless machine instead of the
// whole program: for tests of a single routine (draw a piece, slide it) on a
// state the test sets up.  The machine is reset first; the game's own state
// is left as the test made it.
Result call(void (*procedure)(), const Script& script = Script {}, Options options = {});

// The machine the runs play on: one for the process, reset before each run
// and left as the run ended.
pc98::Machine& machine();

}  // namespace headless

// Its console and keyboard, for tests to look at and type on.
namespace machine {
inline pc98::TextConsole& console() { return headless::machine().console; }
inline pc98::Keyboard& keyboard() { return headless::machine().keyboard; }
}  // namespace machine
