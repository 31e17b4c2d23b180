// SPDX-License-Identifier: MIT
// The game's keys by the names zomo-solve prints ("HOME", "-", "F5", "U",
// "→"), as each way the tests type gives them: tmux's send-keys names, and
// the bytes a terminal sends.  Which key picks which cell of the box is the
// program's own table, solver::cli::cellKeyName; these only spell its names.
// A name means the numeric pad's key in the desktop layout (layout 0) and
// the main keyboard's in the notebook layouts (1 with F5 top left, 2 with
// F6), as in zomo-solve's output.
#pragma once

#include <string>

#include "solver/key_names.h"

namespace gametest {

// tmux's name for the key, for send-keys ("" for a name of no key of the
// desktop pad).  The pad's = and , are the main keys in tmux (it has no pad
// keys of those names); the desktop layout takes them as the same cells.
inline std::string tmuxKey(const std::string& name, int layout) {
    if (name == "↑") return "Up";
    if (name == "↓") return "Down";
    if (name == "←") return "Left";
    if (name == "→") return "Right";
    if (name == "RETURN") return "Enter";
    if (layout == 0) {
        if (name == "HOME") return "Home";
        if (name == "HELP") return "End";
        if (name == "=" || name == ",") return name;
        bool padKey = name.size() == 1 && std::string("0123456789-/*+.").find(name[0]) != std::string::npos;
        return padKey ? "KP" + name : "";
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return std::string(1, static_cast<char>(name[0] - 'A' + 'a'));
    return name;  // F5 .. F9, digits and signs as they are
}

// The bytes a terminal sends for a cell key: xterm's with the keypad in
// application mode, or the Linux console's, which has other codes for
// - / * + and no = or comma on the pad (the main keys pick those cells).
inline std::string terminalKey(const std::string& name, int layout, bool linuxConsole = false) {
    if (name == "RETURN") return "\r";
    if (layout == 0) {
        if (name == "HOME") return "\x1b[H";
        if (name == "HELP") return "\x1b[F";
        char c = name.size() == 1 ? name[0] : '?';
        if (c >= '0' && c <= '9') return std::string("\x1bO") + static_cast<char>('p' + (c - '0'));
        if (linuxConsole) {
            switch (c) {
            case '-': return "\x1bOS";
            case '/': return "\x1bOQ";
            case '*': return "\x1bOR";
            case '+': return "\x1bOl";
            case '=': return "=";
            case ',': return ",";
            default: break;
            }
        }
        switch (c) {
        case '-': return "\x1bOm";
        case '/': return "\x1bOo";
        case '*': return "\x1bOj";
        case '+': return "\x1bOk";
        case '=': return "\x1bOX";
        case ',': return "\x1bOl";
        case '.': return "\x1bOn";
        default: return name;
        }
    }
    if (name == "F5") return "\x1b[15~";
    if (name == "F6") return "\x1b[17~";
    if (name == "F7") return "\x1b[18~";
    if (name == "F8") return "\x1b[19~";
    if (name == "F9") return "\x1b[20~";
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return std::string(1, static_cast<char>(name[0] - 'A' + 'a'));
    return name;
}

// The key that picks a cell (1..20) in a layout, as a terminal sends it.
inline std::string terminalCellKey(int cell, int layout, bool linuxConsole = false) {
    return terminalKey(solver::cli::cellKeyName(cell, layout), layout, linuxConsole);
}

}  // namespace gametest
