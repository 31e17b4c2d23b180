// SPDX-License-Identifier: MIT
// The kitty keyboard protocol in the key decoder: CSI code ; modifiers u
// with its press, repeat and release events, the modifier keys themselves,
// the numeric pad's own codes and the text a key typed; and xterm's
// modifyOtherKeys (CSI 27 ; modifiers ; code ~), read the same way.
#include <cstdint>
#include <vector>

#include "decoder_parts.h"
#include "key_decoder.h"
#include "platform/readout.h"

namespace term {

using namespace decoding;

namespace {

// The numeric pad's keys in kitty's codes.
int kittyKeypad(int code) {
    switch (code) {
    case 57399: return padKey('0');
    case 57400: return padKey('1');
    case 57401: return padKey('2');
    case 57402: return padKey('3');
    case 57403: return padKey('4');
    case 57404: return padKey('5');
    case 57405: return padKey('6');
    case 57406: return padKey('7');
    case 57407: return padKey('8');
    case 57408: return padKey('9');
    case 57409: return padKey('.');
    case 57410: return padKey('/');
    case 57411: return padKey('*');
    case 57412: return padKey('-');
    case 57413: return padKey('+');
    case 57414: return PadEnter;
    case 57415: return padKey('=');
    case 57416: return padKey(',');
    // The pad's keys with NumLock off are still the pad's keys.
    case 57417: return padKey('4');  // KP_LEFT
    case 57418: return padKey('6');  // KP_RIGHT
    case 57419: return padKey('8');  // KP_UP
    case 57420: return padKey('2');  // KP_DOWN
    case 57421: return padKey('9');  // KP_PAGE_UP
    case 57422: return padKey('3');  // KP_PAGE_DOWN
    case 57423: return padKey('7');  // KP_HOME
    case 57424: return padKey('1');  // KP_END
    case 57425: return padKey('0');  // KP_INSERT
    case 57426: return padKey('.');  // KP_DELETE
    case 57427: return padKey('5');  // KP_BEGIN
    default: return NoKey;
    }
}

// The named keys kitty sends as their control characters' codes, and the pad.
int kittyNamedKey(int code) {
    switch (code) {
    case 27: return Escape;
    case 13: return Return;
    case 9: return Tab;
    case 127:
    case 8: return Backspace;
    default: return kittyKeypad(code);
    }
}

// Kitty's codes of the modifier keys themselves.
constexpr int KittyCapsLock = 57358;
constexpr int KittyLeftShift = 57441;
constexpr int KittyLeftCtrl = 57442;
constexpr int KittyLeftAlt = 57443;
constexpr int KittyRightShift = 57447;
constexpr int KittyRightCtrl = 57448;
constexpr int KittyRightAlt = 57449;

// Kitty's codes of its other functional keys (media, lock keys): none on
// the PC-98.
constexpr bool otherFunctionalKey(int code) { return code >= 57344 && code <= 63743; }

}  // namespace

// CSI code[:shifted[:base]] ; modifiers[:event] ; text u  (kitty), also
// CSI code ; modifiers u  (xterm's formatOtherKeys).
void KeyDecoder::kittyKey(const int (*f)[3], int count, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    int code = count > 0 ? f[0][0] : -1;
    if (code < 0) return;
    int shiftedCode = count > 0 ? f[0][1] : -1;
    int eventType = count > 1 && f[1][1] > 0 ? f[1][1] : EventPress;
    int textCode = count > 2 ? f[2][0] : -1;
    bool textAlone = count > 2 && f[2][1] < 0;

    Modifiers mods = modifiersOf(count > 1 ? f[1][0] : -1);
    mods.known = mods.known || kittyActive_;  // kitty leaves out the field when nothing is held

    if (modifierKey(code, eventType != EventRelease, mods.caps, nowUs, out)) {
        return;
    }
    int key = kittyNamedKey(code);
    if (eventType != EventRelease && key == NoKey && !otherFunctionalKey(code) && request(code, mods, out)) {
        return;
    }
    if (key != NoKey || eventType == EventRelease) {
        named(key, mods, eventType, nowUs, out);  // a release of a text key: its modifiers only
        return;
    }
    if (otherFunctionalKey(code)) {
        return;
    }

    // A text key: the text it typed if the terminal says, else the shifted
    // key, else the key itself.
    char32_t cp = static_cast<char32_t>(code);
    if (textCode > 0 && textAlone && !mods.ctrl) {
        cp = static_cast<char32_t>(textCode);
    } else if (mods.shift && shiftedCode > 0) {
        cp = static_cast<char32_t>(shiftedCode);
    } else if ((mods.shift != mods.caps) && cp >= 'a' && cp <= 'z') {
        cp = cp - 'a' + 'A';
    }
    text(cp, mods, nowUs, out);
}

bool KeyDecoder::request(int code, Modifiers mods, std::vector<InputEvent>& out) {
    char32_t letter =
        code >= 'a' && code <= 'z' ? static_cast<char32_t>(code - 'a' + 'A') : static_cast<char32_t>(code);
    if (requestNext_) {
        // The key after F12 with a modifier: a request's letter asks, any
        // other key is dropped.
        requestNext_ = false;
        if (readout::requestOf(letter)) {
            out.push_back(InputEvent {InputEvent::Kind::Request, 0, static_cast<std::uint8_t>(letter), keyState()});
        }
        return true;
    }
    if (!mods.ctrl || !mods.shift || mods.alt || !readout::requestOf(letter)) {
        return false;
    }
    out.push_back(InputEvent {InputEvent::Kind::Request, 0, static_cast<std::uint8_t>(letter), keyState()});
    return true;
}

// xterm's modifyOtherKeys: CSI 27 ; modifiers ; character ~, the same key
// as kitty's CSI character ; modifiers u.
void KeyDecoder::modifyOtherKey(const CsiParams& p, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    int code = p.at(2, 0, -1);
    if (code < 0) return;
    int params[3][3] = {{code, -1, -1}, {p.at(1, 0, -1), -1, -1}, {-1, -1, -1}};
    kittyKey(params, 2, nowUs, out);
}

// A modifier key pressed or released, or the caps lock key; true when code
// is one of them.
bool KeyDecoder::modifierKey(int code, bool pressed, bool caps, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    bool* held = nullptr;
    switch (code) {
    case KittyLeftShift: held = &leftShift_; break;
    case KittyRightShift: held = &rightShift_; break;
    case KittyLeftCtrl: held = &leftCtrl_; break;
    case KittyRightCtrl: held = &rightCtrl_; break;
    case KittyLeftAlt: held = &leftAlt_; break;
    case KittyRightAlt: held = &rightAlt_; break;
    case KittyCapsLock: return true;  // its state comes with the next event
    default: return false;
    }
    if (!kittyActive_) {
        // Not asked for (no kitty answer), so their releases may never
        // come: a CTRL press counts as no more than a CTRL combination
        // does, a SHIFT or ALT press as nothing.
        if (code == KittyLeftCtrl || code == KittyRightCtrl) {
            if (pressed) {
                ctrlCombination(nowUs);
            } else {
                ctrlHeld_ = false;
            }
            noteState(out);
        }
        return true;
    }
    *held = pressed;
    caps_ = caps;
    noteState(out);
    return true;
}

}  // namespace term
