// SPDX-License-Identifier: MIT
// The whole game on the terminal back end's session, with a script of
// terminal input in place of a keyboard, a virtual clock, and libvterm in
// place of the terminal.  After every frame the emulator's screen is
// compared with the console's memory.
//
// play() runs the game to its end and then ends the process (the game
// leaves only through exitProcess): call it in a death test.  The exit code
// is the game's when every frame matched and every expected text was sent;
// otherwise the process prints what went wrong and exits with BadFrame,
// MissingText or ScriptRanOut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderer.h"

namespace scripted {

struct Step {
    std::string bytes;          // what the terminal sends
    std::uint64_t idleMs = 0;   // the player waits this long first
    int columns = 0, rows = 0;  // non-zero: the terminal is resized instead
    int checkRow = 0;           // non-zero: the terminal's row must show checkText
    std::string checkText;
    unsigned heardHz = 0;  // non-zero: the speaker sounded this since the step before
};

Step keys(std::string bytes, std::uint64_t idleMs = 0);
Step resize(int columns, int rows);
// When the game next waits for a key, the terminal's row (1-based) shows
// this text (UTF-8).
Step shows(int row, std::string text);
// When the game next waits for a key, the speaker has sounded this pitch
// since the step before was taken.
Step heard(unsigned hertz);

struct Options {
    term::ColourMode colours = term::ColourMode::TrueColour;
    bool linuxConsole = false;
    int columns = 80;
    int rows = 25;
    // Texts that must appear in the output stream (hidden words).
    std::vector<std::string> mustSend;
};

inline constexpr int BadFrame = 97;
inline constexpr int MissingText = 98;
inline constexpr int ScriptRanOut = 99;

[[noreturn]] void play(const std::vector<std::string>& arguments, const std::vector<Step>& steps, Options options);

// The terminal bytes of the arrows (a cell key's are
// gametest::terminalCellKey's, tests/support/key_names.h).
std::string arrowKey(int direction);  // 0 right, 1 left, 2 up, 3 down

}  // namespace scripted
