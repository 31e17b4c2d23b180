// SPDX-License-Identifier: MIT
// What the key decoder's parts share: key_decoder.cpp (the byte stream, the
// keys struck), escape_sequences.cpp (the legacy xterm, VT220 and Linux
// console sequences) and kitty_keys.cpp (the kitty keyboard protocol and
// xterm's modifyOtherKeys).
#pragma once

#include <string>

namespace term::decoding {

// Keys that are no character: the terminal's names for them.
enum Named : int {
    NoKey = 0,
    Escape,
    Tab,
    Return,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    F1,  // F1..F12 follow in order
    F12 = F1 + 11,
    PadFirst,  // PadFirst + index into the pad's characters (key_decoder.cpp)
};

// The named key of the numeric pad's key that types c; NoKey for none.
int padKey(char c);
inline constexpr int PadEnter = PadFirst + 100;

// The event field of kitty's modifiers (press 1, repeat 2, release 3).
inline constexpr int EventPress = 1;
inline constexpr int EventRelease = 3;

// Parameters of a CSI sequence: up to four fields of up to three
// colon-separated numbers; -1 where a number is missing.
struct CsiParams {
    char marker = 0;  // '<', '=', '>' or '?' before the numbers, or 0
    bool intermediate = false;
    int fields[4][3];
    int count = 0;

    int at(int field, int sub, int fallback) const {
        if (field >= count || fields[field][sub] < 0) {
            return fallback;
        }
        return fields[field][sub];
    }
};

// The parameters of the bytes between CSI and its final byte.
CsiParams parseCsi(const std::string& body);

}  // namespace term::decoding
