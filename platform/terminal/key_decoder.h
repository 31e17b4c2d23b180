// SPDX-License-Identifier: MIT
// Terminal input to PC-98 keys.
//
// The decoder takes the bytes a terminal sends (legacy xterm and VT220
// sequences, SS3 keypad codes, the Linux console's function keys, xterm's
// modifyOtherKeys, the kitty keyboard protocol with press, repeat and release
// events, UTF-8 text) and turns them into the keys of the PC-98 keyboard:
// scan code and JIS character, with the key-state byte (SHIFT, CAPS, KANA,
// GRPH, CTRL) each key is struck under.  It does no I/O and reads no clock:
// every call is told the time, so it can be driven by a table in tests.
//
// Function and editing keys come out with character 0; the machine's
// keyboard gives them their characters through its function-key table.
//
// The keys that ask for words (platform/readout.h) come out as requests and
// never reach the game: Ctrl+Shift with a request's letter, where the
// terminal tells it from Ctrl with the letter (kitty's protocol, xterm's
// modifyOtherKeys and formatOtherKeys), and everywhere F12 with SHIFT, CTRL
// or Alt followed by the letter (the key after such an F12 is never the
// game's; F12 alone stays the kana lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace term {

namespace decoding {
struct CsiParams;
}

struct InputEvent {
    enum class Kind : std::uint8_t {
        Key,               // set the key state, then strike scan/character
        KeyState,          // the key-state byte changed, no key struck
        KittySupported,    // the terminal answered the kitty keyboard query
        DeviceAttributes,  // the terminal answered the device-attributes query
        Request,           // a key that asks for words (character: its letter), never the game's
    };
    Kind kind = Kind::Key;
    std::uint8_t scan = 0;
    std::uint8_t character = 0;
    std::uint8_t keyState = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct DecoderOptions {
    // The Linux console: its keypad sends SS3 Q R S l for / * - +.
    bool linuxConsole = false;
};

class KeyDecoder {
public:
    // A lone ESC, or a sequence cut off for this long, is taken as complete.
    static constexpr std::uint64_t SequenceTimeoutUs = 50000;
    // Where the terminal reports no CTRL presses, CTRL counts as held from a
    // CTRL combination on: long enough to bridge the keyboard's auto-repeat
    // delay after the first, briefly after each repeat.
    static constexpr std::uint64_t CtrlFirstHoldUs = 600000;
    static constexpr std::uint64_t CtrlRepeatHoldUs = 150000;
    static constexpr std::uint64_t CtrlRepeatGapUs = 200000;
    // While an answer to a query the game sent is still due (for at most
    // AnswerDueUs after the query), a sequence that may be that answer
    // waits this long for its rest: a slow link may split it.
    static constexpr std::uint64_t AnswerPauseUs = 1000000;
    static constexpr std::uint64_t AnswerDueUs = 5000000;
    // Longest CSI sequence kept; a longer one is skipped to its final byte.
    // Of a string (DCS, OSC, APC, PM, SOS) only the length is counted: past
    // MaxString it is dropped, and the bytes after that are read anew.
    static constexpr std::size_t MaxSequence = 64;
    static constexpr std::size_t MaxString = 1024;

    explicit KeyDecoder(DecoderOptions options = {});

    // Bytes the terminal sent, read at the moment nowUs.
    void feed(const char* bytes, std::size_t length, std::uint64_t nowUs, std::vector<InputEvent>& out);
    // Time has passed: a lone ESC becomes the ESC key, a cut-off sequence is
    // dropped, a CTRL taken from CTRL combinations is let go.
    void tick(std::uint64_t nowUs, std::vector<InputEvent>& out);
    // When tick next has something to do; UINT64_MAX for never.
    std::uint64_t nextDeadlineUs() const;

    // The terminal speaks kitty's keyboard protocol and its flags are being
    // pushed: modifiers are as the terminal reports them, pressed and
    // released, and CTRL is no longer inferred from CTRL combinations.
    void setKittyActive(bool active) { kittyActive_ = active; }

    // The game asked the terminal at sinceUs for its device attributes
    // (the kitty query before them) and, with cursorReport, for the cursor
    // position.  Until each answer comes (or AnswerDueUs has passed) it is
    // waited for, and the cursor report taken for an answer whatever row
    // it names, never for F3.
    void awaitAnswers(bool cursorReport, std::uint64_t sinceUs);

    // The Linux console's shift state, polled from the kernel.
    void setPolledModifiers(bool shift, bool ctrl, bool alt, std::vector<InputEvent>& out);

    // SHIFT or GRPH that came with a key's own encoding (an upper-case
    // letter, a modified escape sequence) stays down until that key has been
    // taken from the key buffer; then the host calls this.
    bool keyModifiersHeld() const { return keyShift_ || keyGrph_; }
    void releaseKeyModifiers(std::vector<InputEvent>& out);

    std::uint8_t keyState() const;

private:
    enum class State : std::uint8_t { Ground, Escape, Csi, CsiSkip, Ss3, LinuxFunction, String, StringEscape, Utf8 };

    struct Modifiers {
        bool shift = false;
        bool alt = false;
        bool ctrl = false;
        bool caps = false;
        bool known = false;  // the sequence carried a modifier field
    };

    // The byte stream (key_decoder.cpp): one function for each state.
    void byte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void ground(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void escapeByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void csiByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void csiSkipByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void ss3Byte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void linuxFunctionByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void stringByte(std::uint8_t b);
    void stringEscapeByte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void utf8Byte(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void control(std::uint8_t b, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void beginUtf8(std::uint32_t leadBits, int length, std::uint64_t nowUs);

    // The legacy escape sequences (escape_sequences.cpp).
    void csi(std::uint8_t final, std::uint64_t nowUs, std::vector<InputEvent>& out);
    bool csiAnswer(std::uint8_t final, const decoding::CsiParams& p, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void ss3(std::uint8_t final, std::uint64_t nowUs, std::vector<InputEvent>& out);
    // The modifier field of xterm and kitty: 1 + bits (shift 1, alt 2,
    // ctrl 4, ..., caps lock 64); below 1, or missing, it says nothing.
    static Modifiers modifiersOf(int field);

    // The kitty keyboard protocol and xterm's modifyOtherKeys (kitty_keys.cpp).
    void kittyKey(const int (*params)[3], int count, std::uint64_t nowUs, std::vector<InputEvent>& out);
    // A key that asks for words: Ctrl+Shift with a request's letter, or any
    // key after F12 with a modifier.  True when it was taken as one.
    bool request(int code, Modifiers mods, std::vector<InputEvent>& out);
    void modifyOtherKey(const decoding::CsiParams& p, std::uint64_t nowUs, std::vector<InputEvent>& out);
    bool modifierKey(int code, bool pressed, bool caps, std::uint64_t nowUs, std::vector<InputEvent>& out);

    // What a decoded key becomes, the key state and the timeouts
    // (key_decoder.cpp).
    void text(char32_t character, Modifiers mods, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void named(int key, Modifiers mods, int eventType, std::uint64_t nowUs, std::vector<InputEvent>& out);
    void strike(std::uint8_t scan, std::uint8_t character, Modifiers mods, std::uint64_t nowUs,
                std::vector<InputEvent>& out);
    void ctrlCombination(std::uint64_t nowUs);
    void noteState(std::vector<InputEvent>& out);
    void expire(std::uint64_t nowUs, std::vector<InputEvent>& out);
    bool answerDue(std::uint64_t nowUs) const;
    std::uint64_t cutOffUs() const;

    DecoderOptions options_;
    State state_ = State::Ground;
    std::string sequence_;
    std::uint64_t lastByteUs_ = 0;
    char32_t utf8Value_ = 0;
    int utf8Left_ = 0;
    int utf8Length_ = 0;

    bool kittyActive_ = false;
    bool kanaLock_ = false;
    bool requestNext_ = false;  // F12 with a modifier came: the next key asks for words
    bool caps_ = false;
    // Held as reported: kitty's modifier-key events or the console's poll.
    bool leftShift_ = false, rightShift_ = false;
    bool leftCtrl_ = false, rightCtrl_ = false;
    bool leftAlt_ = false, rightAlt_ = false;
    bool polledShift_ = false, polledCtrl_ = false, polledAlt_ = false;
    // Brought by the last key's own encoding.
    bool keyShift_ = false;
    bool keyGrph_ = false;
    // CTRL inferred from CTRL combinations.
    bool ctrlHeld_ = false;
    std::uint64_t ctrlUntilUs_ = 0;
    std::uint64_t lastCtrlUs_ = 0;
    bool ctrlSeen_ = false;

    // Answers to the game's own queries not yet read.
    bool attributesDue_ = false;
    bool cursorReportDue_ = false;
    std::uint64_t answersDueUntilUs_ = 0;

    std::uint8_t lastState_ = 0;
};

}  // namespace term
