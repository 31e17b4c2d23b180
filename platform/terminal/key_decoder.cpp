// SPDX-License-Identifier: MIT
// The key decoder's byte stream: one function for each state of the
// decoder (plain text and controls, ESC, CSI, SS3, strings, UTF-8), the
// timeouts that complete a lone ESC or let go of an inferred CTRL, and what
// a decoded key becomes: a PC-98 key struck under its key state.  The
// sequences themselves are read in escape_sequences.cpp and kitty_keys.cpp.
#include "key_decoder.h"
#include "decoder_parts.h"

#include <algorithm>
#include <limits>

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"

namespace term {

using namespace decoding;

namespace {

using pc98::StateCaps;
using pc98::StateCtrl;
using pc98::StateGrph;
using pc98::StateKana;
using pc98::StateShift;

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

}  // namespace

int decoding::padKey(char c) { return pad(c); }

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
    case State::Ground: ground(b, nowUs, out); return;
    case State::Escape: escapeByte(b, nowUs, out); return;
    case State::Csi: csiByte(b, nowUs, out); return;
    case State::CsiSkip: csiSkipByte(b, nowUs, out); return;
    case State::Ss3: ss3Byte(b, nowUs, out); return;
    case State::LinuxFunction: linuxFunctionByte(b, nowUs, out); return;
    case State::String: stringByte(b); return;
    case State::StringEscape: stringEscapeByte(b, nowUs, out); return;
    case State::Utf8: utf8Byte(b, nowUs, out); return;
    }
}

void KeyDecoder::escapeByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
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
}

void KeyDecoder::csiByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (sequence_.empty() && b == '[') {
        state_ = State::LinuxFunction;
        return;
    }
    // rxvt's function and editing keys with SHIFT end in $ (CSI 24 $), which
    // is no final byte elsewhere: after digits alone it is one here.
    bool rxvtShift = b == '$' && !sequence_.empty() && sequence_.find_first_not_of("0123456789") == std::string::npos;
    if ((b >= 0x40 && b <= 0x7E) || rxvtShift) {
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
}

void KeyDecoder::csiSkipByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Ground;
    } else if (b < 0x20 || b > 0x7E) {
        state_ = State::Ground;
        ground(b, nowUs, out);
    }
}

void KeyDecoder::ss3Byte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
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
}

// The Linux console's F1 to F5: ESC [ [ A to E.
void KeyDecoder::linuxFunctionByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    state_ = State::Ground;
    if (b >= 'A' && b <= 'E') {
        named(F1 + (b - 'A'), {}, EventPress, nowUs, out);
    } else if (b < 0x20 || b > 0x7E) {
        ground(b, nowUs, out);
    }
}

// A string (DCS, OSC, APC, PM, SOS): skipped to its BEL or ST.
void KeyDecoder::stringByte(std::uint8_t b) {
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
}

void KeyDecoder::stringEscapeByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if (b == '\\') {
        state_ = State::Ground;
        sequence_.clear();
    } else {
        // an ESC that does not end the string starts a new sequence
        state_ = State::Escape;
        sequence_.clear();
        byte(b, nowUs, out);
    }
}

void KeyDecoder::utf8Byte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out) {
    if ((b & 0xC0) != 0x80) {
        state_ = State::Ground;
        ground(b, nowUs, out);
        return;
    }
    utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);  // a continuation byte
    if (--utf8Left_ != 0) {
        return;
    }
    state_ = State::Ground;
    char32_t cp = utf8Value_;
    static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = cp >= least[utf8Length_] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (valid && cp >= 0xA0) {
        text(cp, {}, nowUs, out);
    }
    // overlong forms, surrogates and C1 controls are dropped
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
    if (requestNext_) {
        // After F12 with a modifier: CTRL with a letter still names it.
        request(b >= 0x01 && b <= 0x1A ? 'a' + b - 1 : NoKey, {}, out);
        return;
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
    if (requestNext_ && request(static_cast<int>(cp), mods, out)) {
        return;
    }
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
    if (requestNext_ && eventType != EventRelease && key != NoKey) {
        request(NoKey, mods, out);  // not a letter: dropped, and the request is over
        return;
    }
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
        // repeats do not toggle it again.  With a modifier it is no PC-98
        // key: the key after it asks for words.
        if (eventType != EventPress) return;
        if (mods.shift || mods.ctrl || mods.alt) {
            requestNext_ = true;
            return;
        }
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

}  // namespace term
