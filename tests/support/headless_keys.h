// SPDX-License-Identifier: MIT
// The game's keys by the names zomo-solve prints, as the headless back end's
// PC-98 keys (scan code and character); key_names.h says what the names
// mean.  For test programs linked with the headless back end.
#pragma once

#include <string>

#include "platform/headless/headless.h"
#include "solver/key_names.h"

namespace gametest {

inline headless::Key headlessKey(const std::string& name, int layout) {
    namespace keys = headless::keys;
    if (name == "↑") return keys::Up;
    if (name == "↓") return keys::Down;
    if (name == "←") return keys::Left;
    if (name == "→") return keys::Right;
    if (name == "HOME") return keys::HomeClr;
    if (name == "HELP") return keys::Help;
    if (name == "RETURN") return keys::Return;
    if (name.size() >= 2 && name[0] == 'F') return keys::function(std::stoi(name.substr(1)));
    char c = name.size() == 1 ? name[0] : '?';
    if (layout == 0) {
        headless::Key pad = keys::pad(c);
        if (pad.scan != 0) return pad;
    }
    return keys::main(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

// The key that picks a cell (1..20) in a layout.
inline headless::Key headlessCellKey(int cell, int layout) {
    return headlessKey(solver::cli::cellKeyName(cell, layout), layout);
}

}  // namespace gametest
