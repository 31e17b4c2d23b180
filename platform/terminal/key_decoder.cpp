#include "key_decoder.h"

#include <algorithm>
#include <limits>

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"

namespace term {

namespace {

using pc98::StateCaps;
using pc98::StateCtrl;
using pc98::StateGrph;
using pc98::StateKana;
using pc98::StateShift;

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
    PadFirst,  // PadFirst + index into padCharacters
};

// The PC-98 numeric pad, scan codes 0x40.. in this order.
constexpr const auto& padCharacters = pc98::PadCharacters;

constexpr int pad(char c) {
    for (int i = 0; padCharacters[i] != 0; ++i) {
        if (padCharacters[i] == c) {
            return PadFirst + i;
        }
    }
    return NoKey;
}
constexpr int PadEnter = PadFirst + 100;

constexpr int kittyKeypad(int code) {
    switch (code) {
    case 57399: return pad('0');
    case 57400: return pad('1');
    case 57401: return pad('2');
    case 57402: return pad('3');
    case 57403: return pad('4');
    case 57404: return pad('5');
    case 57405: return pad('6');
    case 57406: return pad('7');
    case 57407: return pad('8');
    case 57408: return pad('9');
    case 57409: return pad('.');
    case 57410: return pad('/');
    case 57411: return pad('*');
    case 57412: return pad('-');
    case 57413: return pad('+');
    case 57414: return PadEnter;
    case 57415: return pad('=');
    case 57416: return pad(',');
    // The pad's keys with NumLock off are still the pad's keys.
    case 57417: return pad('4');  // KP_LEFT
    case 57418: return pad('6');  // KP_RIGHT
    case 57419: return pad('8');  // KP_UP
    case 57420: return pad('2');  // KP_DOWN
    case 57421: return pad('9');  // KP_PAGE_UP
    case 57422: return pad('3');  // KP_PAGE_DOWN
    case 57423: return pad('7');  // KP_HOME
    case 57424: return pad('1');  // KP_END
    case 57425: return pad('0');  // KP_INSERT
    case 57426: return pad('.');  // KP_DELETE
    case 57427: return pad('5');  // KP_BEGIN
    default: return NoKey;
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

constexpr int EventPress = 1;
constexpr int EventRelease = 3;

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

CsiParams parseCsi(const std::string& body) {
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
        } else if (c >= 0x20 && c <= 0x2F) {
            p.intermediate = true;
        } else {
            // another private marker in the middle: not a sequence we know
            p.intermediate = true;
        }
    }
    p.count = any ? (field < 4 ? field + 1 : 4) : 0;
    return p;
}

// Modifier field of xterm and kitty: 1 + bits (shift 1, alt 2, ctrl 4, ...,
// caps lock 64).
struct ModBits {
    bool known;
    int bits;
};
ModBits modBits(int value) {
    if (value < 1) {
        return {false, 0};
    }
    return {true, value - 1};
}

}  // namespace

KeyDecoder::KeyDecoder(DecoderOptions options) : options_(options) {}

std::uint8_t KeyDecoder::keyState() const {
    std::uint8_t s = 0;
    bool shift = leftShift_ || rightShift_ || polledShift_ || keyShift_;
    bool ctrl = leftCtrl_ || rightCtrl_ || polledCtrl_ || ctrlHeld_;
    bool grph = leftAlt_ || rightAlt_ || polledAlt_ || keyGrph_;
    if (shift) s |= StateShift;
    if (caps_) s |= StateCaps;
    if (kanaLock_) s |= StateKana;
    if (grph) s |= StateGrph;
    if (ctrl) s |= StateCtrl;
    return s;
}

void KeyDecoder::noteState(std::vector<InputEvent>& out) {
    std::uint8_t s = keyState();
    if (s != lastState_) {
        lastState_ = s;
        out.push_back(InputEvent {InputEvent::Kind::KeyState, 0, 0, s});
    }
}

void KeyDecoder::setPolledModifiers(bool shift, bool ctrl, bool alt, std::vector<InputEvent>& out) {
    polledShift_ = shift;
    polledCtrl_ = ctrl;
    polledAlt_ = alt;
    noteState(out);
}

void KeyDecoder::releaseKeyModifiers(std::vector<InputEvent>& out) {
    keyShift_ = false;
    keyGrph_ = false;
    noteState(out);
}

void KeyDecoder::awaitAnswers(bool cursorReport, std::uint64_t sinceUs) {
    attributesDue_ = true;
    cursorReportDue_ = cursorReport;
    answersDueUntilUs_ = sinceUs + AnswerDueUs;
}

bool KeyDecoder::answerDue(std::uint64_t nowUs) const {
    return (attributesDue_ || cursorReportDue_) && nowUs < answersDueUntilUs_;
}

// When the sequence begun is taken as complete (a lone ESC as the key) or
// cut off.  One that may be the answer still due, ESC [ with nothing but
// '?', digits and ';' after it so far, waits longer.
std::uint64_t KeyDecoder::cutOffUs() const {
    std::uint64_t normal = lastByteUs_ + SequenceTimeoutUs;
    if (state_ != State::Csi || !answerDue(lastByteUs_)) {
        return normal;
    }
    for (std::size_t i = 0; i < sequence_.size(); ++i) {
        char c = sequence_[i];
        if (!((c >= '0' && c <= '9') || c == ';' || (c == '?' && i == 0))) {
            return normal;
        }
    }
    std::uint64_t longer = std::min(lastByteUs_ + AnswerPauseUs, answersDueUntilUs_);
    return std::max(normal, longer);
}

std::uint64_t KeyDecoder::nextDeadlineUs() const {
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    if (state_ != State::Ground) {
        next = cutOffUs();
    }
    if (ctrlHeld_ && ctrlUntilUs_ < next) {
        next = ctrlUntilUs_;
    }
    return next;
}

void KeyDecoder::feed(const char* bytes, std::size_t length, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    expire(nowUs, out);
    for (std::size_t i = 0; i < length; ++i) {
        byte(static_cast<std::uint8_t>(bytes[i]), nowUs, out);
    }
    if (length > 0) {
        lastByteUs_ = nowUs;
    }
}

void KeyDecoder::tick(std::uint64_t nowUs, std::vector<InputEvent>& out) { expire(nowUs, out); }

void KeyDecoder::expire(std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (state_ != State::Ground && nowUs >= cutOffUs()) {
        State cut = state_;
        bool bare = sequence_.empty();
        state_ = State::Ground;
        sequence_.clear();
        Modifiers alt;
        alt.alt = true;
        alt.known = true;
        if (cut == State::Escape) {
            named(Escape, {}, EventPress, nowUs, out);
        } else if (cut == State::Csi && bare) {
            text('[', alt, nowUs, out);  // ESC [ with nothing after it: GRPH with [
        } else if (cut == State::Ss3 && bare) {
            text('O', alt, nowUs, out);
        }
        // any other cut-off sequence or character is dropped
    }
    if (ctrlHeld_ && nowUs >= ctrlUntilUs_) {
        ctrlHeld_ = false;
        noteState(out);
    }
}

void KeyDecoder::byte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    switch (state_) {
    case State::Ground:
        ground(b, nowUs, out);
        return;

    case State::Escape:
        if (b == '[') {
            state_ = State::Csi;
            sequence_.clear();
        } else if (b == 'O') {
            state_ = State::Ss3;
            sequence_.clear();
        } else if (b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X') {
            state_ = State::String;
            sequence_.clear();
        } else if (b == 0x1B) {
            named(Escape, {}, EventPress, nowUs, out);  // ESC twice: the first is the key
        } else if (b >= 0x20 && b < 0x7F) {
            // ESC before a character: the terminal's Alt, the PC-98's GRPH
            state_ = State::Ground;
            Modifiers alt;
            alt.alt = true;
            alt.known = true;
            text(b, alt, nowUs, out);
        } else {
            state_ = State::Ground;
            named(Escape, {}, EventPress, nowUs, out);
            ground(b, nowUs, out);
        }
        return;

    case State::Csi:
        if (sequence_.empty() && b == '[') {
            state_ = State::LinuxFunction;
            return;
        }
        if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Ground;
            csi(b, nowUs, out);
            sequence_.clear();
        } else if (b >= 0x20 && b <= 0x3F) {
            if (sequence_.size() >= MaxSequence) {
                state_ = State::CsiSkip;
                sequence_.clear();
            } else {
                sequence_.push_back(static_cast<char>(b));
            }
        } else {
            // not part of any sequence: drop what came so far, read it anew
            state_ = State::Ground;
            sequence_.clear();
            ground(b, nowUs, out);
        }
        return;

    case State::CsiSkip:
        if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Ground;
        } else if (b < 0x20 || b > 0x7E) {
            state_ = State::Ground;
            ground(b, nowUs, out);
        }
        return;

    case State::Ss3:
        if ((b >= '0' && b <= '9') || b == ';') {
            if (sequence_.size() >= 8) {
                state_ = State::Ground;
                sequence_.clear();
            } else {
                sequence_.push_back(static_cast<char>(b));
            }
        } else if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Ground;
            ss3(b, nowUs, out);
            sequence_.clear();
        } else {
            state_ = State::Ground;
            sequence_.clear();
            ground(b, nowUs, out);
        }
        return;

    case State::LinuxFunction:
        state_ = State::Ground;
        if (b >= 'A' && b <= 'E') {
            named(F1 + (b - 'A'), {}, EventPress, nowUs, out);
        } else if (b < 0x20 || b > 0x7E) {
            ground(b, nowUs, out);
        }
        return;

    case State::String:
        if (b == 0x07) {
            state_ = State::Ground;
        } else if (b == 0x1B) {
            state_ = State::StringEscape;
        } else if (sequence_.size() >= MaxString) {
            state_ = State::Ground;
            sequence_.clear();
        } else {
            sequence_.push_back('.');  // only the length is kept
        }
        return;

    case State::StringEscape:
        if (b == '\\') {
            state_ = State::Ground;
            sequence_.clear();
        } else {
            // an ESC that does not end the string starts a new sequence
            state_ = State::Escape;
            sequence_.clear();
            byte(b, nowUs, out);
        }
        return;

    case State::Utf8:
        if ((b & 0xC0) == 0x80) {
            utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
            if (--utf8Left_ == 0) {
                state_ = State::Ground;
                char32_t cp = utf8Value_;
                static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
                bool valid = cp >= least[utf8Length_] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
                if (valid && cp >= 0xA0) {
                    text(cp, {}, nowUs, out);
                }
                // overlong forms, surrogates and C1 controls are dropped
            }
        } else {
            state_ = State::Ground;
            ground(b, nowUs, out);
        }
        return;
    }
}

void KeyDecoder::ground(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (b == 0x1B) {
        state_ = State::Escape;
        sequence_.clear();
        lastByteUs_ = nowUs;
    } else if (b < 0x20 || b == 0x7F) {
        control(b, nowUs, out);
    } else if (b < 0x80) {
        text(b, {}, nowUs, out);
    } else if (b >= 0xC2 && b <= 0xDF) {
        beginUtf8(b & 0x1F, 2, nowUs);
    } else if (b >= 0xE0 && b <= 0xEF) {
        beginUtf8(b & 0x0F, 3, nowUs);
    } else if (b >= 0xF0 && b <= 0xF4) {
        beginUtf8(b & 0x07, 4, nowUs);
    }
    // any other byte cannot begin a character and is dropped
}

void KeyDecoder::beginUtf8(std::uint32_t leadBits, int length, std::uint64_t nowUs) {
    state_ = State::Utf8;
    utf8Value_ = leadBits;
    utf8Left_ = length - 1;
    utf8Length_ = length;
    lastByteUs_ = nowUs;
}

void KeyDecoder::control(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    switch (b) {
    case 0x09: named(Tab, {}, EventPress, nowUs, out); return;
    case 0x0D:
    case 0x0A: named(Return, {}, EventPress, nowUs, out); return;
    case 0x08:
    case 0x7F: named(Backspace, {}, EventPress, nowUs, out); return;
    default: break;
    }
    // A CTRL combination: the key it came from, with CTRL down.
    Modifiers ctrl;
    ctrl.ctrl = true;
    ctrl.known = true;
    std::uint8_t scan;
    if (b == 0x00) {
        scan = pc98::scan::Space;
    } else if (b <= 0x1A) {
        scan = pc98::jisKeyOf(static_cast<char32_t>('a' + b - 1)).scan;
    } else {
        static constexpr char from[4] = {'\\', ']', '^', '_'};
        scan = pc98::jisKeyOf(static_cast<char32_t>(from[b - 0x1C])).scan;
    }
    strike(scan, b, ctrl, nowUs, out);
}

void KeyDecoder::ctrlCombination(std::uint64_t nowUs) {
    if (kittyActive_ || options_.linuxConsole) {
        return;  // CTRL is reported as pressed and released
    }
    bool repeating = ctrlSeen_ && nowUs - lastCtrlUs_ < CtrlRepeatGapUs;
    ctrlUntilUs_ = nowUs + (repeating ? CtrlRepeatHoldUs : CtrlFirstHoldUs);
    ctrlHeld_ = true;
    ctrlSeen_ = true;
    lastCtrlUs_ = nowUs;
}

void KeyDecoder::strike(std::uint8_t scan, std::uint8_t character, Modifiers mods, std::uint64_t nowUs,
                        std::vector<InputEvent>& out) {
    if (kittyActive_) {
        if (mods.known) {
            // Each key event reports the modifiers held with it.
            if (!mods.shift) leftShift_ = rightShift_ = false;
            if (mods.shift && !leftShift_ && !rightShift_) leftShift_ = true;
            if (!mods.ctrl) leftCtrl_ = rightCtrl_ = false;
            if (mods.ctrl && !leftCtrl_ && !rightCtrl_) leftCtrl_ = true;
            if (!mods.alt) leftAlt_ = rightAlt_ = false;
            if (mods.alt && !leftAlt_ && !rightAlt_) leftAlt_ = true;
            caps_ = mods.caps;
        }
        keyShift_ = false;
        keyGrph_ = false;
    } else {
        keyShift_ = mods.shift;
        keyGrph_ = mods.alt;
        if (mods.ctrl) {
            ctrlCombination(nowUs);
        }
    }
    lastState_ = keyState();
    out.push_back(InputEvent {InputEvent::Kind::Key, scan, character, lastState_});
}

void KeyDecoder::text(char32_t cp, Modifiers mods, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    // A CTRL combination types its control character, never a kana.
    pc98::TypedKey key = pc98::keyOfText(cp, kanaLock_ && !mods.ctrl);
    if (!key.found) {
        return;  // no key of the JIS keyboard types it
    }
    Modifiers m = mods;
    if (key.kanaText) {
        if (!m.known) m.shift = key.shifted;
        strike(key.scan, key.character, m, nowUs, out);
        return;
    }
    if (!kittyActive_ || !m.known) {
        m.shift = m.shift || key.shifted;
    }
    std::uint8_t character = key.character;
    if (m.ctrl) {
        if (character >= 'a' && character <= 'z') {
            character = static_cast<std::uint8_t>(character - 'a' + 1);
        } else if (character >= '@' && character <= '_') {
            character = static_cast<std::uint8_t>(character - '@');
        } else if (character == ' ') {
            character = 0;
        }
    }
    strike(key.scan, character, m, nowUs, out);
}

void KeyDecoder::named(int key, Modifiers mods, int eventType, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (eventType == EventRelease) {
        if (kittyActive_ && mods.known) {
            // a release still tells which modifiers are down
            if (!mods.shift) leftShift_ = rightShift_ = false;
            if (!mods.ctrl) leftCtrl_ = rightCtrl_ = false;
            if (!mods.alt) leftAlt_ = rightAlt_ = false;
            caps_ = mods.caps;
            noteState(out);
        }
        return;
    }
    namespace s = pc98::scan;
    switch (key) {
    case Escape: strike(s::Esc, 0x1B, mods, nowUs, out); return;
    case Tab: strike(s::Tab, 0x09, mods, nowUs, out); return;
    case Return:
    case PadEnter: strike(s::Return, 0x0D, mods, nowUs, out); return;
    case Backspace: strike(s::Backspace, 0x08, mods, nowUs, out); return;
    case Up: strike(s::Up, 0, mods, nowUs, out); return;
    case Down: strike(s::Down, 0, mods, nowUs, out); return;
    case Left: strike(s::Left, 0, mods, nowUs, out); return;
    case Right: strike(s::Right, 0, mods, nowUs, out); return;
    case Home: strike(s::HomeClr, 0, mods, nowUs, out); return;
    case End: strike(s::Help, 0, mods, nowUs, out); return;
    case Insert: strike(s::Ins, 0, mods, nowUs, out); return;
    case Delete: strike(s::Del, 0, mods, nowUs, out); return;
    // ROLL UP brings the next page, as Page Down does.
    case PageUp: strike(s::RollDown, 0, mods, nowUs, out); return;
    case PageDown: strike(s::RollUp, 0, mods, nowUs, out); return;
    case F1 + 10: strike(s::Vf1, 0, mods, nowUs, out); return;  // F11: VF1
    case F12:
        // The kana lock: the main keys type their kana.  A held key's
        // repeats do not toggle it again.
        if (eventType != EventPress) return;
        kanaLock_ = !kanaLock_;
        noteState(out);
        return;
    default: break;
    }
    if (key >= F1 && key < F1 + 10) {
        strike(static_cast<std::uint8_t>(s::F1 + (key - F1)), 0, mods, nowUs, out);
    } else if (key >= PadFirst && key < PadFirst + 17) {
        int index = key - PadFirst;
        strike(static_cast<std::uint8_t>(s::PadMinus + index), static_cast<std::uint8_t>(padCharacters[index]), mods,
               nowUs, out);
    }
}

void KeyDecoder::csi(std::uint8_t final, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    CsiParams p = parseCsi(sequence_);
    if (p.intermediate) {
        return;
    }
    if (p.marker == '?') {
        if (final == 'u') {
            out.push_back(InputEvent {InputEvent::Kind::KittySupported});
        } else if (final == 'c') {
            attributesDue_ = false;
            out.push_back(InputEvent {InputEvent::Kind::DeviceAttributes});
        }
        return;
    }
    if (final == 'R' && p.marker == 0 && p.count == 2 && cursorReportDue_ && answerDue(nowUs)) {
        cursorReportDue_ = false;  // the cursor position asked for, not F3
        return;
    }
    if (p.marker != 0) {
        return;  // secondary device attributes and the like
    }

    ModBits mb = modBits(p.at(1, 0, -1));
    Modifiers mods;
    mods.known = mb.known;
    mods.shift = mb.bits & 1;
    mods.alt = mb.bits & 2;
    mods.ctrl = mb.bits & 4;
    mods.caps = mb.bits & 64;
    int eventType = p.at(1, 1, EventPress);

    int key = NoKey;
    switch (final) {
    case 'A': key = Up; break;
    case 'B': key = Down; break;
    case 'C': key = Right; break;
    case 'D': key = Left; break;
    case 'H': key = Home; break;
    case 'F': key = End; break;
    case 'E':
    case 'G': key = pad('5'); break;  // the pad's 5 with NumLock off
    case 'P': key = F1; break;
    case 'Q': key = F1 + 1; break;
    case 'R':
        // F3 is CSI R or CSI 1 ; modifiers R; a cursor position report come
        // too late for the width probe (CSI 2 ; column R) is no key.
        if (p.at(0, 0, 1) != 1) return;
        key = F1 + 2;
        break;
    case 'S': key = F1 + 3; break;
    case 'Z':
        key = Tab;  // back tab: SHIFT with TAB
        if (!mods.known) {
            mods.known = true;
            mods.shift = true;
        }
        break;
    case 'u': kittyKey(p.fields, p.count, nowUs, out); return;
    case '~': {
        int n = p.at(0, 0, -1);
        switch (n) {
        case 1:
        case 7: key = Home; break;
        case 2: key = Insert; break;
        case 3: key = Delete; break;
        case 4:
        case 8: key = End; break;
        case 5: key = PageUp; break;
        case 6: key = PageDown; break;
        case 11: case 12: case 13: case 14: case 15: key = F1 + (n - 11); break;
        case 17: case 18: case 19: case 20: case 21: key = F1 + 5 + (n - 17); break;
        case 23: key = F1 + 10; break;
        case 24: key = F12; break;
        case 27: {
            // xterm's modifyOtherKeys: CSI 27 ; modifiers ; character ~
            ModBits other = modBits(p.at(1, 0, -1));
            int code = p.at(2, 0, -1);
            if (code < 0) return;
            int params[3][3] = {{code, -1, -1}, {other.known ? other.bits + 1 : -1, -1, -1}, {-1, -1, -1}};
            kittyKey(params, 2, nowUs, out);
            return;
        }
        default: return;
        }
        break;
    }
    default: return;
    }
    named(key, mods, eventType, nowUs, out);
}

void KeyDecoder::ss3(std::uint8_t final, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    // Old xterms put a modifier number between SS3 and the final byte.
    Modifiers mods;
    if (!sequence_.empty()) {
        int value = 0;
        for (char c : sequence_) {
            if (c >= '0' && c <= '9' && value < 1000) value = value * 10 + (c - '0');
        }
        ModBits mb = modBits(value);
        mods.known = mb.known;
        mods.shift = mb.bits & 1;
        mods.alt = mb.bits & 2;
        mods.ctrl = mb.bits & 4;
    }
    int key = NoKey;
    if (final >= 'p' && final <= 'y') {
        key = pad(static_cast<char>('0' + (final - 'p')));
    } else {
        switch (final) {
        case 'A': key = Up; break;
        case 'B': key = Down; break;
        case 'C': key = Right; break;
        case 'D': key = Left; break;
        case 'H': key = Home; break;
        case 'F': key = End; break;
        case 'E': key = pad('5'); break;
        case 'M': key = PadEnter; break;
        case 'n': key = pad('.'); break;
        case 'P': key = F1; break;
        case 'Q': key = options_.linuxConsole ? pad('/') : F1 + 1; break;
        case 'R': key = options_.linuxConsole ? pad('*') : F1 + 2; break;
        case 'S': key = options_.linuxConsole ? pad('-') : F1 + 3; break;
        case 'l': key = options_.linuxConsole ? pad('+') : pad(','); break;
        case 'k': key = pad('+'); break;
        case 'm': key = pad('-'); break;
        case 'j': key = pad('*'); break;
        case 'o': key = pad('/'); break;
        case 'X': key = pad('='); break;
        default: return;
        }
    }
    named(key, mods, EventPress, nowUs, out);
}

// CSI code[:shifted[:base]] ; modifiers[:event] ; text u  (kitty), also
// CSI code ; modifiers u  (xterm's formatOtherKeys).
void KeyDecoder::kittyKey(const int (*f)[3], int count, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    int code = count > 0 ? f[0][0] : -1;
    if (code < 0) return;
    int shiftedCode = count > 0 ? f[0][1] : -1;
    ModBits mb = modBits(count > 1 ? f[1][0] : -1);
    int eventType = count > 1 && f[1][1] > 0 ? f[1][1] : EventPress;
    int textCode = count > 2 ? f[2][0] : -1;
    bool textAlone = count > 2 && f[2][1] < 0;

    Modifiers mods;
    mods.known = mb.known || kittyActive_;  // kitty leaves out the field when nothing is held
    mods.shift = mb.bits & 1;
    mods.alt = mb.bits & 2;
    mods.ctrl = mb.bits & 4;
    mods.caps = mb.bits & 64;

    // The modifier keys themselves.
    bool pressed = eventType != EventRelease;
    if (!kittyActive_) {
        // Not asked for (no kitty answer), so their releases may never
        // come: a CTRL press counts as no more than a CTRL combination
        // does, a SHIFT or ALT press as nothing.
        switch (code) {
        case KittyLeftCtrl:
        case KittyRightCtrl:
            if (pressed) {
                ctrlCombination(nowUs);
            } else {
                ctrlHeld_ = false;
            }
            noteState(out);
            return;
        case KittyLeftShift:
        case KittyRightShift:
        case KittyLeftAlt:
        case KittyRightAlt: return;
        default: break;
        }
    }
    switch (code) {
    case KittyLeftShift: leftShift_ = pressed; caps_ = mods.caps; noteState(out); return;
    case KittyRightShift: rightShift_ = pressed; caps_ = mods.caps; noteState(out); return;
    case KittyLeftCtrl: leftCtrl_ = pressed; caps_ = mods.caps; noteState(out); return;
    case KittyRightCtrl: rightCtrl_ = pressed; caps_ = mods.caps; noteState(out); return;
    case KittyLeftAlt: leftAlt_ = pressed; caps_ = mods.caps; noteState(out); return;
    case KittyRightAlt: rightAlt_ = pressed; caps_ = mods.caps; noteState(out); return;
    case KittyCapsLock: return;  // its state comes with the next event
    default: break;
    }

    int key = NoKey;
    switch (code) {
    case 27: key = Escape; break;
    case 13: key = Return; break;
    case 9: key = Tab; break;
    case 127:
    case 8: key = Backspace; break;
    default: key = kittyKeypad(code); break;
    }
    if (key != NoKey) {
        named(key, mods, eventType, nowUs, out);
        return;
    }
    if (eventType == EventRelease) {
        named(NoKey, mods, eventType, nowUs, out);  // modifiers only
        return;
    }
    if (code >= 57344 && code <= 63743) {
        return;  // other functional keys (media, lock keys): none on the PC-98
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

}  // namespace term
