// SPDX-License-Identifier: MIT
// The legacy escape sequences of the key decoder: xterm's and VT220's CSI
// keys with their modifier fields, SS3 keypad and function keys, the Linux
// console's keypad, and the terminal's answers to the game's queries.
#include <cstdint>
#include <string>
#include <vector>

#include "decoder_parts.h"
#include "key_decoder.h"

namespace term {

using namespace decoding;

namespace {

// The keys whose final is the same after CSI and after SS3 (a terminal
// sends one or the other as its cursor keys' mode is): the arrows, Home
// and End, the pad's 5 with NumLock off, and F1.
int cursorFinalKey(std::uint8_t final) {
    switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'E': return padKey('5');
    case 'P': return F1;
    default: return NoKey;
    }
}

// The key of CSI [number] final, for every final but '~' and 'u'.
int csiFinalKey(std::uint8_t final, const CsiParams& p) {
    if (int key = cursorFinalKey(final); key != NoKey) return key;
    switch (final) {
    case 'G': return padKey('5');  // the pad's 5 with NumLock off, as E
    case 'Q': return F1 + 1;
    case 'R':
        // F3 is CSI R or CSI 1 ; modifiers R; a cursor position report come
        // too late for the width probe (CSI 2 ; column R) is no key.
        return p.at(0, 0, 1) == 1 ? F1 + 2 : NoKey;
    case 'S': return F1 + 3;
    case 'Z': return Tab;  // back tab: SHIFT with TAB
    default: return NoKey;
    }
}

// The key of CSI number ~ (VT220's editing and function keys).
int tildeKey(int number) {
    switch (number) {
    case 1:
    case 7: return Home;
    case 2: return Insert;
    case 3: return Delete;
    case 4:
    case 8: return End;
    case 5: return PageUp;
    case 6: return PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return F1 + (number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return F1 + 5 + (number - 17);
    case 23: return F1 + 10;
    case 24: return F12;
    default: return NoKey;
    }
}

// The key of SS3 final: the keypad in application mode, and the function
// keys of old terminals; the Linux console's keypad sends Q R S l for the
// keys / * - +.
int ss3Key(std::uint8_t final, bool linuxConsole) {
    if (final >= 'p' && final <= 'y') {
        return padKey(static_cast<char>('0' + (final - 'p')));
    }
    if (int key = cursorFinalKey(final); key != NoKey) return key;
    switch (final) {
    case 'M': return PadEnter;
    case 'n': return padKey('.');
    case 'Q': return linuxConsole ? padKey('/') : F1 + 1;
    case 'R': return linuxConsole ? padKey('*') : F1 + 2;
    case 'S': return linuxConsole ? padKey('-') : F1 + 3;
    case 'l': return linuxConsole ? padKey('+') : padKey(',');
    case 'k': return padKey('+');
    case 'm': return padKey('-');
    case 'j': return padKey('*');
    case 'o': return padKey('/');
    case 'X': return padKey('=');
    default: return NoKey;
    }
}

}  // namespace

CsiParams decoding::parseCsi(const std::string& body) {
    CsiParams p;
    for (auto& f : p.fields) {
        f[0] = f[1] = f[2] = -1;
    }
    std::size_t i = 0;
    if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) {
        p.marker = body[0];
        i = 1;
    }
    int field = 0;
    int sub = 0;
    bool any = false;
    for (; i < body.size(); ++i) {
        char c = body[i];
        if (c >= '0' && c <= '9') {
            if (field < 4 && sub < 3) {
                int& v = p.fields[field][sub];
                if (v < 0) v = 0;
                if (v < 10000000) v = v * 10 + (c - '0');
            }
            any = true;
        } else if (c == ';') {
            ++field;
            sub = 0;
            any = true;
        } else if (c == ':') {
            ++sub;
            any = true;
        } else {
            // an intermediate byte, or another private marker in the
            // middle: not a sequence we know
            p.intermediate = true;
        }
    }
    p.count = any ? (field < 4 ? field + 1 : 4) : 0;
    return p;
}

KeyDecoder::Modifiers KeyDecoder::modifiersOf(int field) {
    Modifiers mods;
    if (field < 1) {
        return mods;
    }
    int bits = field - 1;
    mods.known = true;
    mods.shift = bits & 1;
    mods.alt = bits & 2;
    mods.ctrl = bits & 4;
    mods.caps = bits & 64;
    return mods;
}

void KeyDecoder::csi(std::uint8_t final, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    CsiParams p = parseCsi(sequence_);
    if (p.intermediate || csiAnswer(final, p, nowUs, out)) {
        return;
    }
    if (p.marker != 0) {
        return;  // secondary device attributes and the like
    }
    if (final == 'u') {
        kittyKey(p.fields, p.count, nowUs, out);
        return;
    }
    if (final == '~' && p.at(0, 0, -1) == 27) {
        modifyOtherKey(p, nowUs, out);
        return;
    }
    // rxvt's keys with modifiers: CSI 24 $ (SHIFT), ^ (CTRL), @ (both).
    bool rxvt = (final == '$' || final == '^' || final == '@') && p.count == 1;
    int key = final == '~' || rxvt ? tildeKey(p.at(0, 0, -1)) : csiFinalKey(final, p);
    if (key == NoKey) {
        return;
    }
    Modifiers mods = modifiersOf(p.at(1, 0, -1));
    if (rxvt) {
        mods.known = true;
        mods.shift = final != '^';
        mods.ctrl = final != '$';
    }
    if (final == 'Z' && !mods.known) {
        mods.known = true;
        mods.shift = true;
    }
    named(key, mods, p.at(1, 1, EventPress), nowUs, out);
}

// The terminal's answers to the game's queries: kitty's flags, the device
// attributes, the cursor position the width probe asked for.  True when
// the sequence was one of them.
bool KeyDecoder::csiAnswer(std::uint8_t final, const CsiParams& p, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (p.marker == '?') {
        if (final == 'u') {
            out.push_back(InputEvent {InputEvent::Kind::KittySupported});
        } else if (final == 'c') {
            attributesDue_ = false;
            out.push_back(InputEvent {InputEvent::Kind::DeviceAttributes});
        }
        return true;
    }
    if (final == 'R' && p.marker == 0 && p.count == 2 && cursorReportDue_ && answerDue(nowUs)) {
        cursorReportDue_ = false;  // the cursor position asked for, not F3
        return true;
    }
    return false;
}

void KeyDecoder::ss3(std::uint8_t final, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    // Old xterms put a modifier number between SS3 and the final byte.
    Modifiers mods;
    if (!sequence_.empty()) {
        int value = 0;
        for (char c : sequence_) {
            if (c >= '0' && c <= '9' && value < 1000) value = value * 10 + (c - '0');
        }
        mods = modifiersOf(value);
        mods.caps = false;  // caps lock is taken from CSI and kitty's sequences alone
    }
    int key = ss3Key(final, options_.linuxConsole);
    if (key != NoKey) {
        named(key, mods, EventPress, nowUs, out);
    }
}

}  // namespace term
