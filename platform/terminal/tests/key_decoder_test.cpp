// SPDX-License-Identifier: MIT
// The key decoder: terminal bytes in, PC-98 keys and key-state changes out.
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/pc98/keyboard.h"

namespace {

using namespace std::string_literals;
using term::InputEvent;
using term::KeyDecoder;
using Kind = InputEvent::Kind;

constexpr std::uint8_t S = pc98::StateShift;
constexpr std::uint8_t C = pc98::StateCtrl;
constexpr std::uint8_t G = pc98::StateGrph;
constexpr std::uint8_t K = pc98::StateKana;
constexpr std::uint8_t L = pc98::StateCaps;

InputEvent key(std::uint8_t scan, std::uint8_t character, std::uint8_t state = 0) {
    return InputEvent {Kind::Key, scan, character, state};
}
InputEvent state(std::uint8_t s) { return InputEvent {Kind::KeyState, 0, 0, s}; }
InputEvent kittyAnswer() { return InputEvent {Kind::KittySupported}; }
// A key that asks for words, by its letter (the key state it came with is
// not compared).
InputEvent ask(char letter) { return InputEvent {Kind::Request, 0, static_cast<std::uint8_t>(letter)}; }
InputEvent deviceAnswer() { return InputEvent {Kind::DeviceAttributes}; }

// What happens to the decoder, in order: bytes read at a moment, time
// passing, the key with its own modifiers taken from the buffer, the
// console's shift state polled, the game's queries sent.
struct Step {
    enum class What { Feed, Tick, KeyTaken, Poll, Queried } what;
    std::string bytes;
    std::uint64_t atUs = 0;
    bool shift = false, ctrl = false, alt = false;
};
Step at(std::uint64_t us, std::string bytes) { return Step {Step::What::Feed, std::move(bytes), us}; }
Step tick(std::uint64_t us) { return Step {Step::What::Tick, {}, us}; }
Step taken() { return Step {Step::What::KeyTaken, {}}; }
Step poll(bool shift, bool ctrl, bool alt) { return Step {Step::What::Poll, {}, 0, shift, ctrl, alt}; }
// The device attributes asked for at time 0, with the cursor position too
// (the start-up width probe) where cursorReport.
Step queried(bool cursorReport) { return Step {Step::What::Queried, {}, 0, cursorReport}; }

enum class Mode { Legacy, LinuxConsole, Kitty };

struct Case {
    const char* name;
    Mode mode;
    std::vector<Step> steps;
    std::vector<InputEvent> expected;
};

// Its name in test listings and failures.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One feed at time 0, as most terminals send a key: in one read.
Case typed(const char* name, Mode mode, std::string bytes, std::vector<InputEvent> expected) {
    return Case {name, mode, {at(0, std::move(bytes))}, std::move(expected)};
}

std::vector<InputEvent> run(const Case& c) {
    term::DecoderOptions options;
    options.linuxConsole = c.mode == Mode::LinuxConsole;
    KeyDecoder decoder(options);
    decoder.setKittyActive(c.mode == Mode::Kitty);
    std::vector<InputEvent> out;
    for (const Step& s : c.steps) {
        switch (s.what) {
        case Step::What::Feed: decoder.feed(s.bytes.data(), s.bytes.size(), s.atUs, out); break;
        case Step::What::Tick: decoder.tick(s.atUs, out); break;
        case Step::What::KeyTaken: decoder.releaseKeyModifiers(out); break;
        case Step::What::Poll: decoder.setPolledModifiers(s.shift, s.ctrl, s.alt, out); break;
        case Step::What::Queried: decoder.awaitAnswers(s.shift, s.atUs); break;
        }
    }
    return out;
}

std::string describe(const std::vector<InputEvent>& events) {
    std::string s;
    char buffer[64];
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case Kind::Key:
            std::snprintf(buffer, sizeof buffer, "key(%02X,%02X,%02X) ", e.scan, e.character, e.keyState);
            break;
        case Kind::KeyState: std::snprintf(buffer, sizeof buffer, "state(%02X) ", e.keyState); break;
        case Kind::KittySupported: std::snprintf(buffer, sizeof buffer, "kitty "); break;
        case Kind::DeviceAttributes: std::snprintf(buffer, sizeof buffer, "da "); break;
        case Kind::Request: std::snprintf(buffer, sizeof buffer, "ask(%c) ", e.character); break;
        }
        s += buffer;
    }
    return s;
}

class DecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderTable, TurnsBytesIntoPc98Keys) {
    const Case& c = GetParam();
    EXPECT_EQ(describe(run(c)), describe(c.expected));
}

constexpr std::uint64_t Timeout = KeyDecoder::SequenceTimeoutUs;
constexpr std::uint64_t CtrlHold = KeyDecoder::CtrlFirstHoldUs;

// clang-format off
const Case legacyCases[] = {
    // Main keys by the character they type on the JIS keyboard, with SHIFT
    // where the JIS keyboard needs it.
    typed("LowerLetter", Mode::Legacy, "a", {key(0x1D, 'a')}),
    typed("UpperLetterHoldsShift", Mode::Legacy, "A", {key(0x1D, 'A', S)}),
    typed("DoubleQuoteIsShiftTwo", Mode::Legacy, "\"", {key(0x02, '"', S)}),
    typed("UnderscoreIsShiftedUnderscoreKey", Mode::Legacy, "_", {key(0x33, '_', S)}),
    typed("BackslashIsTheYenKey", Mode::Legacy, "\\|", {key(0x0D, '\\'), key(0x0D, '|', S)}),
    typed("AtAndTilde", Mode::Legacy, "@~", {key(0x1A, '@'), key(0x1A, '~', S)}),
    typed("CaretAndBackquote", Mode::Legacy, "^`", {key(0x0C, '^'), key(0x0C, '`', S)}),
    typed("MinusAndEquals", Mode::Legacy, "-=", {key(0x0B, '-'), key(0x0B, '=', S)}),
    typed("PunctuationRow", Mode::Legacy, ",./;:]", {key(0x30, ','), key(0x31, '.'), key(0x32, '/'), key(0x26, ';'), key(0x27, ':'), key(0x28, ']')}),
    typed("Space", Mode::Legacy, " ", {key(0x34, ' ')}),
    typed("ReturnTabBackspace", Mode::Legacy, "\r\t\x7f", {key(0x1C, 0x0D), key(0x0F, 0x09), key(0x0E, 0x08)}),
    typed("LineFeedIsReturn", Mode::Legacy, "\n", {key(0x1C, 0x0D)}),
    // Cursor and editing keys.
    typed("Arrows", Mode::Legacy, "\x1b[A\x1b[B\x1b[C\x1b[D", {key(0x3A, 0), key(0x3D, 0), key(0x3C, 0), key(0x3B, 0)}),
    typed("ApplicationArrows", Mode::Legacy, "\x1bOA\x1bOD", {key(0x3A, 0), key(0x3B, 0)}),
    typed("HomeIsHomeClr", Mode::Legacy, "\x1b[H\x1b[1~\x1bOH\x1b[7~", {key(0x3E, 0), key(0x3E, 0), key(0x3E, 0), key(0x3E, 0)}),
    typed("EndIsHelp", Mode::Legacy, "\x1b[F\x1b[4~\x1bOF\x1b[8~", {key(0x3F, 0), key(0x3F, 0), key(0x3F, 0), key(0x3F, 0)}),
    typed("InsertDelete", Mode::Legacy, "\x1b[2~\x1b[3~", {key(0x38, 0), key(0x39, 0)}),
    typed("PageUpIsRollDown", Mode::Legacy, "\x1b[5~\x1b[6~", {key(0x37, 0), key(0x36, 0)}),
    typed("ShiftedArrowHoldsShift", Mode::Legacy, "\x1b[1;2A", {key(0x3A, 0, S)}),
    typed("CtrlArrowIsACtrlCombination", Mode::Legacy, "\x1b[1;5C", {key(0x3C, 0, C)}),
    typed("BackTabIsShiftTab", Mode::Legacy, "\x1b[Z", {key(0x0F, 0x09, S)}),
    // Function keys: xterm's SS3 and CSI forms, rxvt's, F11 as VF1.
    typed("F1ToF4", Mode::Legacy, "\x1bOP\x1bOQ\x1bOR\x1bOS", {key(0x62, 0), key(0x63, 0), key(0x64, 0), key(0x65, 0)}),
    typed("F1ToF5Rxvt", Mode::Legacy, "\x1b[11~\x1b[15~", {key(0x62, 0), key(0x66, 0)}),
    typed("F5ToF10", Mode::Legacy, "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
          {key(0x66, 0), key(0x67, 0), key(0x68, 0), key(0x69, 0), key(0x6A, 0), key(0x6B, 0)}),
    typed("F11IsVf1", Mode::Legacy, "\x1b[23~", {key(0x52, 0)}),
    typed("ShiftF1", Mode::Legacy, "\x1b[1;2P", {key(0x62, 0, S)}),
    typed("OldXtermShiftF1", Mode::Legacy, "\x1bO2P", {key(0x62, 0, S)}),
    typed("ShiftF5", Mode::Legacy, "\x1b[15;2~", {key(0x66, 0, S)}),
    // F3 in CSI form, with and without modifiers; a late answer to the
    // start-up width probe (row 2) is no key, the keys around it are.
    typed("CsiF3AndShiftF3", Mode::Legacy, "\x1b[R\x1b[1;2R", {key(0x64, 0), key(0x64, 0, S)}),
    typed("LateCursorReportIsNoKey", Mode::Legacy, "a\x1b[2;3Rb\x1b[2;2R", {key(0x1D, 'a'), key(0x2D, 'b')}),
    // The keypad in application mode (xterm, VTE, tmux, screen).
    typed("KeypadDigits", Mode::Legacy, "\x1bOp\x1bOq\x1bOy", {key(0x4E, '0'), key(0x4A, '1'), key(0x44, '9')}),
    typed("KeypadOperators", Mode::Legacy, "\x1bOo\x1bOj\x1bOm\x1bOk",
          {key(0x41, '/'), key(0x45, '*'), key(0x40, '-'), key(0x49, '+')}),
    typed("KeypadPointEqualsComma", Mode::Legacy, "\x1bOn\x1bOX\x1bOl", {key(0x50, '.'), key(0x4D, '='), key(0x4F, ',')}),
    typed("KeypadEnterIsReturn", Mode::Legacy, "\x1bOM", {key(0x1C, 0x0D)}),
    typed("KeypadFiveWithNumLockOff", Mode::Legacy, "\x1b[E", {key(0x47, '5')}),
    // xterm's modifyOtherKeys, both formats.
    typed("ModifyOtherKeysShiftSpace", Mode::Legacy, "\x1b[27;2;32~", {key(0x34, ' ', S)}),
    typed("FormatOtherKeysShiftSpace", Mode::Legacy, "\x1b[32;2u", {key(0x34, ' ', S)}),
    typed("ModifyOtherKeysCtrlA", Mode::Legacy, "\x1b[27;5;97~", {key(0x1D, 0x01, C)}),
    typed("ModifyOtherKeysShiftReturn", Mode::Legacy, "\x1b[27;2;13~", {key(0x1C, 0x0D, S)}),
    // Alt is GRPH.
    typed("AltLetterIsGrph", Mode::Legacy, "\x1b" "a", {key(0x1D, 'a', G)}),
    // Terminal answers.
    typed("DeviceAttributes", Mode::Legacy, "\x1b[?62;22c", {deviceAnswer()}),
    typed("KittyAnswerThenDeviceAttributes", Mode::Legacy, "\x1b[?0u\x1b[?1;2c", {kittyAnswer(), deviceAnswer()}),
    typed("SecondaryAttributesIgnored", Mode::Legacy, "\x1b[>41;371;0c", {}),
    // Text from an input method.
    typed("HalfWidthKana", Mode::Legacy, "ｱﾞ", {key(0x03, 0xB1), key(0x1A, 0xDE)}),
    typed("ShiftedHalfWidthKana", Mode::Legacy, "ｧ｡", {key(0x03, 0xA7, S), key(0x31, 0xA1, S)}),
    typed("FullWidthDigit", Mode::Legacy, "５Ａ", {key(0x05, '5'), key(0x1D, 'A', S)}),
    typed("IdeographicSpace", Mode::Legacy, "　", {key(0x34, ' ')}),
    typed("YenSign", Mode::Legacy, "¥", {key(0x0D, '\\')}),
    typed("CharacterNoKeyTypesIsDropped", Mode::Legacy, "é娘a", {key(0x1D, 'a')}),
};
// clang-format on

// clang-format off
const Case timingCases[] = {
    {"LoneEscapeAfterTimeout", Mode::Legacy, {at(0, "\x1b"), tick(Timeout - 1)}, {}},
    {"LoneEscapeBecomesEsc", Mode::Legacy, {at(0, "\x1b"), tick(Timeout)}, {key(0x00, 0x1B)}},
    {"EscapeBeforeNextKeyAfterTimeout", Mode::Legacy, {at(0, "\x1b"), at(Timeout + 5, "a")}, {key(0x00, 0x1B), key(0x1D, 'a')}},
    {"SequenceSplitAcrossReads", Mode::Legacy, {at(0, "\x1b"), at(10, "["), at(20, "1;2"), at(30, "A")}, {key(0x3A, 0, S)}},
    {"AnswerSplitAcrossReads", Mode::Legacy, {at(0, "\x1b[?6"), at(1000, "2;22c")}, {deviceAnswer()}},
    {"Utf8SplitAcrossReads", Mode::Legacy, {at(0, "\xef\xbd"), at(100, "\xb1")}, {key(0x03, 0xB1)}},
    {"EscapeTwice", Mode::Legacy, {at(0, "\x1b\x1b"), tick(Timeout)}, {key(0x00, 0x1B), key(0x00, 0x1B)}},
    {"EscapeThenReturn", Mode::Legacy, {at(0, "\x1b\r")}, {key(0x00, 0x1B), key(0x1C, 0x0D)}},
    {"BareCsiIsGrphBracket", Mode::Legacy, {at(0, "\x1b["), tick(Timeout)}, {key(0x1B, '[', G)}},
    {"CutOffSequenceDropped", Mode::Legacy, {at(0, "\x1b[1;5"), tick(Timeout), at(Timeout + 1, "a")}, {key(0x1D, 'a')}},
    // CTRL is taken as held from a CTRL combination until they stop coming.
    {"CtrlCombinationHoldsCtrl", Mode::Legacy, {at(0, "\x01"), tick(CtrlHold - 1), tick(CtrlHold)},
     {key(0x1D, 0x01, C), state(0)}},
    {"CtrlRepeatsKeepItHeld", Mode::Legacy,
     {at(0, "\x01"), at(500000, "\x01"), at(530000, "\x01"), tick(530000 + KeyDecoder::CtrlRepeatHoldUs - 1),
      tick(530000 + KeyDecoder::CtrlRepeatHoldUs)},
     {key(0x1D, 0x01, C), key(0x1D, 0x01, C), key(0x1D, 0x01, C), state(0)}},
    {"CtrlWithOtherControls", Mode::Legacy, {at(0, "\x00\x1a\x1c\x1f"s), tick(CtrlHold)},
     {key(0x34, 0x00, C), key(0x29, 0x1A, C), key(0x0D, 0x1C, C), key(0x33, 0x1F, C), state(0)}},
    // SHIFT that came with a key stays until the key has been taken.
    {"ShiftHeldUntilKeyTaken", Mode::Legacy, {at(0, "A"), tick(10000000), taken()}, {key(0x1D, 'A', S), state(0)}},
    {"NextKeyDropsShift", Mode::Legacy, {at(0, "Aa")}, {key(0x1D, 'A', S), key(0x1D, 'a')}},
    // The kana lock (F12).
    {"KanaLock", Mode::Legacy, {at(0, "\x1b[24~3#a"), at(10, "\x1b[24~3")},
     {state(K), key(0x03, 0xB1, K), key(0x03, 0xA7, K | S), key(0x1D, 0xC1, K), state(0), key(0x03, '3')}},
    {"KanaLockLeavesKeypadAlone", Mode::Legacy, {at(0, "\x1b[24~\x1bOq")}, {state(K), key(0x4A, '1', K)}},
    {"KanaLockLeavesCtrlCombinations", Mode::Legacy, {at(0, "\x1b[24~\x01")}, {state(K), key(0x1D, 0x01, K | C)}},
};
// clang-format on

// clang-format off
const Case malformedCases[] = {
    typed("InvalidUtf8Bytes", Mode::Legacy, "\xff\xfe\x80" "a", {key(0x1D, 'a')}),
    typed("LeadByteWithoutContinuation", Mode::Legacy, "\xc3" "a", {key(0x1D, 'a')}),
    typed("OverlongSlash", Mode::Legacy, "\xc0\xaf\xe0\x80\xaf" "b", {key(0x2D, 'b')}),
    typed("Surrogate", Mode::Legacy, "\xed\xa0\x80" "b", {key(0x2D, 'b')}),
    typed("C1ControlDropped", Mode::Legacy, "\xc2\x9b" "b", {key(0x2D, 'b')}),
    typed("UnknownFinalDropped", Mode::Legacy, "\x1b[5z\x1b[?25h\x1b[200~b", {key(0x2D, 'b')}),
    typed("HugeNumberDropped", Mode::Legacy, "\x1b[99999999999999999999~b", {key(0x2D, 'b')}),
    typed("UnknownTildeCodeDropped", Mode::Legacy, "\x1b[99~\x1b[0~b", {key(0x2D, 'b')}),
    typed("OverlongSequenceSkippedToItsEnd", Mode::Legacy, "\x1b[" + std::string(300, '1') + "~b", {key(0x2D, 'b')}),
    typed("ControlInsideSequence", Mode::Legacy, "\x1b[1;\r", {key(0x1C, 0x0D)}),
    typed("EscapeInsideSequenceStartsAnew", Mode::Legacy, "\x1b[1\x1b[B", {key(0x3D, 0)}),
    typed("DcsStringDropped", Mode::Legacy, "\x1bP1$r0m\x1b\\b", {key(0x2D, 'b')}),
    typed("OscStringWithBellDropped", Mode::Legacy, "\x1b]11;rgb:0/0/0\x07" "b", {key(0x2D, 'b')}),
    typed("UnendedStringGivesUpAtItsLimit", Mode::Legacy, "\x1b]" + std::string(KeyDecoder::MaxString + 1, 'x') + "b",
          {key(0x2D, 'b')}),
    typed("IntermediateBytesDropped", Mode::Legacy, "\x1b[1 qb", {key(0x2D, 'b')}),
    typed("MouseReportDropped", Mode::Legacy, "\x1b[<0;10;5Mb", {key(0x2D, 'b')}),
    typed("ModifyOtherKeysWithoutCode", Mode::Legacy, "\x1b[27;2~b", {key(0x2D, 'b')}),
    typed("KittyFunctionalKeyThePc98Lacks", Mode::Legacy, "\x1b[57363ub", {key(0x2D, 'b')}),
    {"LinuxFunctionCutOff", Mode::LinuxConsole, {at(0, "\x1b[["), tick(Timeout), at(Timeout, "b")}, {key(0x2D, 'b')}},
};
// clang-format on

// clang-format off
const Case consoleCases[] = {
    typed("LinuxF1ToF5", Mode::LinuxConsole, "\x1b[[A\x1b[[E", {key(0x62, 0), key(0x66, 0)}),
    typed("LinuxKeypadOperators", Mode::LinuxConsole, "\x1bOQ\x1bOR\x1bOS\x1bOl",
          {key(0x41, '/'), key(0x45, '*'), key(0x40, '-'), key(0x49, '+')}),
    typed("LinuxKeypadDigitsAndPoint", Mode::LinuxConsole, "\x1bOw\x1bOn\x1bOM",
          {key(0x42, '7'), key(0x50, '.'), key(0x1C, 0x0D)}),
    {"PolledShiftAndCtrl", Mode::LinuxConsole,
     {poll(true, false, false), at(0, " "), poll(false, true, false), poll(false, false, false)},
     {state(S), key(0x34, ' ', S), state(C), state(0)}},
    // The console reports CTRL itself: no hold from the combination.
    {"PolledCtrlNoHold", Mode::LinuxConsole, {poll(false, true, false), at(0, "\x01"), poll(false, false, false)},
     {state(C), key(0x1D, 0x01, C), state(0)}},
    {"PolledAltIsGrph", Mode::LinuxConsole, {poll(false, false, true)}, {state(G)}},
};
// clang-format on

// clang-format off
const Case kittyCases[] = {
    typed("ShiftPressedAndReleased", Mode::Kitty, "\x1b[57441;2u\x1b[32;2u\x1b[32;2:3u\x1b[57441;1:3u",
          {state(S), key(0x34, ' ', S), state(0)}),
    typed("RightShiftKeepsShiftWhileLeftGoes", Mode::Kitty, "\x1b[57441;2u\x1b[57447;2u\x1b[57441;2:3u\x1b[57447;1:3u",
          {state(S), state(0)}),
    typed("CtrlPressedAndReleased", Mode::Kitty, "\x1b[57442;5u\x1b[97;5u\x1b[57442;1:3u",
          {state(C), key(0x1D, 0x01, C), state(0)}),
    {"CtrlHeldWithoutKeysNeverLetGoByTime", Mode::Kitty, {at(0, "\x1b[57442;5u"), tick(60000000)}, {state(C)}},
    typed("AltIsGrph", Mode::Kitty, "\x1b[57443;3u\x1b[57443;1:3u", {state(G), state(0)}),
    typed("KeypadCodes", Mode::Kitty, "\x1b[57400u\x1b[57410u\x1b[57415u\x1b[57416u\x1b[57409u",
          {key(0x4A, '1'), key(0x41, '/'), key(0x4D, '='), key(0x4F, ','), key(0x50, '.')}),
    typed("KeypadEnterIsReturn", Mode::Kitty, "\x1b[57414u", {key(0x1C, 0x0D)}),
    typed("KeypadWithNumLockOffStaysThePad", Mode::Kitty, "\x1b[57423u\x1b[57427u", {key(0x42, '7'), key(0x47, '5')}),
    typed("EscapeWithoutTimeout", Mode::Kitty, "\x1b[27u", {key(0x00, 0x1B)}),
    typed("EnterTabBackspace", Mode::Kitty, "\x1b[13u\x1b[9u\x1b[127u", {key(0x1C, 0x0D), key(0x0F, 0x09), key(0x0E, 0x08)}),
    typed("TextKeyReleaseIgnored", Mode::Kitty, "\x1b[97;1:3u", {}),
    typed("RepeatStrikesAgain", Mode::Kitty, "\x1b[97u\x1b[97;1:2u", {key(0x1D, 'a'), key(0x1D, 'a')}),
    typed("ShiftedKeyFromAlternateCode", Mode::Kitty, "\x1b[57441;2u\x1b[51:35;2u", {state(S), key(0x03, '#', S)}),
    typed("TextOfTheKey", Mode::Kitty, "\x1b[50:64;2;34u", {key(0x02, '"', S)}),
    typed("CapsLockLetters", Mode::Kitty, "\x1b[97;65u", {key(0x1D, 'A', L)}),
    typed("FunctionKeysWithEvents", Mode::Kitty, "\x1b[1;1:1P\x1b[1;1:3P\x1b[13~\x1b[24;1:1~\x1b[24;1:3~",
          {key(0x62, 0), key(0x64, 0), state(K)}),
    typed("ArrowReleaseIgnored", Mode::Kitty, "\x1b[1;1:3A", {}),
    typed("ShiftReleaseSeenOnAnyKey", Mode::Kitty, "\x1b[57441;2u\x1b[1;1:3A", {state(S), state(0)}),
    typed("PlainTextFromInputMethod", Mode::Kitty, "ｲﾄﾞｰ", {key(0x12, 0xB2), key(0x1E, 0xC4), key(0x1A, 0xDE), key(0x0D, 0xB0)}),
};
// clang-format on

constexpr std::uint64_t AnswerPause = KeyDecoder::AnswerPauseUs;
constexpr std::uint64_t AnswerDue = KeyDecoder::AnswerDueUs;

// Answers to the game's own queries, and modifier-key events of the kitty
// protocol where it was not switched on.
// clang-format off
const Case answerCases[] = {
    // The width probe's answer in a one-row terminal names row 1, as
    // SHIFT+F3 does; the first one after the question is the answer.
    {"CursorReportAskedForIsNoKeyWhateverItsRow", Mode::Legacy,
     {queried(true), at(1000, "\x1b[1;2R"), at(2000, "\x1b[1;2R")}, {key(0x64, 0, S)}},
    {"CursorReportNotAskedForIsF3", Mode::Legacy, {queried(false), at(1000, "\x1b[1;2R")}, {key(0x64, 0, S)}},
    {"CursorReportDueNoLongerAfterItsTime", Mode::Legacy, {queried(true), at(AnswerDue, "\x1b[1;2R")}, {key(0x64, 0, S)}},
    // An answer split by a slow link waits for its rest; a lone ESC does
    // not wait longer meanwhile.
    {"DeviceAttributesSplitByEightyMs", Mode::Legacy,
     {queried(false), at(0, "\x1b[?62;"), tick(80000), at(80000, "22c"), at(90000, "\x1b"), tick(90000 + Timeout)},
     {deviceAnswer(), key(0x00, 0x1B)}},
    {"KittyAnswerSplitToo", Mode::Legacy, {queried(true), at(0, "\x1b["), tick(AnswerPause - 1), at(AnswerPause - 1, "?0u")},
     {kittyAnswer()}},
    {"LoneEscapeStillFiftyMsWhileAnswerDue", Mode::Legacy, {queried(true), at(0, "\x1b"), tick(Timeout)}, {key(0x00, 0x1B)}},
    {"SplitAnswerWaitsNoLongerThanItsPause", Mode::Legacy,
     {queried(false), at(0, "\x1b[?62;"), tick(AnswerPause), at(AnswerPause, "2")}, {key(0x02, '2')}},
    {"NoLongerWaitOnceTheAnswerCame", Mode::Legacy,
     {queried(false), at(0, "\x1b[?62;22c"), at(1000, "\x1b[?6"), tick(1000 + Timeout), at(1000 + Timeout, "2")},
     {deviceAnswer(), key(0x02, '2')}},
    // A CTRL press sent as a kitty key event, where the kitty flags were
    // never pushed, holds CTRL only as long as a CTRL combination would;
    // its release lets go at once.  SHIFT and ALT presses hold nothing.
    {"KittyCtrlPressWithoutKittyLetGoByTime", Mode::Legacy,
     {at(0, "\x1b[57442u"), tick(CtrlHold - 1), tick(CtrlHold), at(2 * CtrlHold, "\x1b[57448u"), tick(3 * CtrlHold),
      at(4 * CtrlHold, "\x1b[27;1;57442~"), tick(5 * CtrlHold), at(5 * CtrlHold, "\x1b\r")},
     {state(C), state(0), state(C), state(0), state(C), state(0), key(0x00, 0x1B), key(0x1C, 0x0D)}},
    typed("KittyCtrlReleaseWithoutKittyLetsGo", Mode::Legacy, "\x1b[57442u\x1b[57442;1:3ua",
          {state(C), state(0), key(0x1D, 'a')}),
    typed("KittyShiftAndAltPressWithoutKittyHoldNothing", Mode::Legacy, "\x1b[57441u\x1b[57449u\x1b[27;1;57447~a",
          {key(0x1D, 'a')}),
    typed("KittyCtrlPressOnTheLinuxConsoleHoldsNothing", Mode::LinuxConsole, "\x1b[57442ua", {key(0x1D, 'a')}),
};
// clang-format on

// The keys that ask for words: Ctrl+Shift with a request's letter where the
// terminal tells it from Ctrl with the letter, and the letter after F12 with
// a modifier everywhere.  Neither reaches the game; other letters, and the
// same letters without SHIFT or with Alt, are keys as they were.
// clang-format off
const Case requestCases[] = {
    typed("KittyCtrlShiftLetter", Mode::Kitty, "\x1b[57442;5u\x1b[57441;6u\x1b[98;6u\x1b[98;6:3u",
          {state(C), state(C | S), ask('B')}),
    typed("KittyCtrlShiftLetterRepeats", Mode::Kitty, "\x1b[101;6u\x1b[101;6:2u\x1b[101;6:3u", {ask('E'), ask('E')}),
    typed("KittyCtrlShiftWithTheShiftedCode", Mode::Kitty, "\x1b[112:80;6u", {ask('P')}),
    typed("KittyCtrlLetterStaysAKey", Mode::Kitty, "\x1b[98;5u", {key(0x2D, 0x02, C)}),
    typed("KittyOtherLetterStaysAKey", Mode::Kitty, "\x1b[97;6u", {key(0x1D, 0x01, C | S)}),
    typed("KittyWithAltStaysAKey", Mode::Kitty, "\x1b[98;8u", {key(0x2D, 0x02, C | S | G)}),
    typed("ModifyOtherKeysEitherCase", Mode::Legacy, "\x1b[27;6;66~\x1b[27;6;120~", {ask('B'), ask('X')}),
    typed("FormatOtherKeys", Mode::Legacy, "\x1b[71;6u", {ask('G')}),
    typed("ModifyOtherKeysCtrlAloneStaysAKey", Mode::Legacy, "\x1b[27;5;98~", {key(0x2D, 0x02, C)}),
    typed("LegacyCtrlLetterCannotTellShift", Mode::Legacy, "\x02", {key(0x2D, 0x02, C)}),
    typed("ShiftF12ThenTheLetter", Mode::Legacy, "\x1b[24;2~b\x1b[24;5~S\x1b[24;3~x", {ask('B'), ask('S'), ask('X')}),
    typed("F12WithAModifierThenCtrlLetter", Mode::Legacy, "\x1b[24;5~\x05", {ask('E')}),
    typed("F12WithAModifierThenAnyOtherKeyDropsIt", Mode::Legacy, "\x1b[24;2~1a\x1b[24;2~\x1b[Aa",
          {key(0x1D, 'a'), key(0x1D, 'a')}),
    {"F12WithAModifierThenEscapeDropsIt", Mode::Legacy, {at(0, "\x1b[24;2~\x1b"), tick(Timeout), at(Timeout, "a")},
     {key(0x1D, 'a')}},
    typed("F12AloneStaysTheKanaLock", Mode::Legacy, "\x1b[24~\x1b[24~", {state(K), state(0)}),
    typed("RxvtF12WithShiftCtrlOrBoth", Mode::Legacy, "\x1b[24$b\x1b[24^p\x1b[24@g", {ask('B'), ask('P'), ask('G')}),
    typed("RxvtShiftedEditingKey", Mode::Legacy, "\x1b[2$\x1b[5^", {key(0x38, 0, S), key(0x37, 0, C)}),
    typed("KittyF12WithShiftThenTheLetter", Mode::Kitty, "\x1b[57441;2u\x1b[24;2~\x1b[24;2:3~\x1b[57441;1:3u\x1b[100u",
          {state(S), state(0), ask('D')}),
};
// clang-format on

std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Legacy, DecoderTable, ::testing::ValuesIn(legacyCases), caseName);
INSTANTIATE_TEST_SUITE_P(Timing, DecoderTable, ::testing::ValuesIn(timingCases), caseName);
INSTANTIATE_TEST_SUITE_P(Malformed, DecoderTable, ::testing::ValuesIn(malformedCases), caseName);
INSTANTIATE_TEST_SUITE_P(LinuxConsole, DecoderTable, ::testing::ValuesIn(consoleCases), caseName);
INSTANTIATE_TEST_SUITE_P(Kitty, DecoderTable, ::testing::ValuesIn(kittyCases), caseName);
INSTANTIATE_TEST_SUITE_P(Answers, DecoderTable, ::testing::ValuesIn(answerCases), caseName);
INSTANTIATE_TEST_SUITE_P(Requests, DecoderTable, ::testing::ValuesIn(requestCases), caseName);

// The host sleeps until the decoder's next deadline: an answer's rest is
// waited for as long as the decoder will wait, no shorter, no longer.
TEST(Decoder, NextDeadlineFollowsTheAnswerStillDue) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.awaitAnswers(false, 0);
    decoder.feed("\x1b", 1, 0, out);
    EXPECT_EQ(decoder.nextDeadlineUs(), Timeout);
    decoder.feed("[?6", 3, 10, out);
    EXPECT_EQ(decoder.nextDeadlineUs(), 10 + AnswerPause);
    decoder.feed("2;22c", 5, 20, out);
    EXPECT_EQ(describe(out), describe({deviceAnswer()}));
    decoder.feed("\x1b[?", 3, 30, out);
    EXPECT_EQ(decoder.nextDeadlineUs(), 30 + Timeout);
}

// Every byte of the main keyboard's characters finds its JIS key.
TEST(Decoder, EveryPrintableAsciiCharacterHasAKey) {
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        KeyDecoder decoder;
        std::vector<InputEvent> out;
        char byte = static_cast<char>(c);
        decoder.feed(&byte, 1, 0, out);
        ASSERT_EQ(out.size(), 1u) << "character " << static_cast<int>(c);
        EXPECT_EQ(out[0].character, c);
        EXPECT_NE(out[0].scan, 0) << "character " << static_cast<int>(c);
    }
}

// Whatever comes in, the decoder stays in step: after the timeout and with
// the held keys taken, the next key is read normally.
TEST(Decoder, RandomBytesNeverLeaveItStuck) {
    std::mt19937 random(12345);
    const std::string pieces[] = {"\x1b", "[",    "O",    "?", ";",        ":",    "1",    "27",   "57441",
                                  "u",    "~",    "A",    "P", "\x1b[24~", "\xef", "\xbd", "\xb1", "\xc3",
                                  "\x80", "\x07", "\x18", "]", "\\",       "a",    "\x01"};
    for (int round = 0; round < 2000; ++round) {
        for (Mode mode : {Mode::Legacy, Mode::LinuxConsole, Mode::Kitty}) {
            term::DecoderOptions options;
            options.linuxConsole = mode == Mode::LinuxConsole;
            KeyDecoder decoder(options);
            decoder.setKittyActive(mode == Mode::Kitty);
            std::vector<InputEvent> out;
            std::uint64_t now = 0;
            int length = static_cast<int>(random() % 24);
            std::string junk;
            for (int i = 0; i < length; ++i) {
                if (random() % 3 == 0) {
                    junk += static_cast<char>(random() % 256);
                } else {
                    junk += pieces[random() % std::size(pieces)];
                }
            }
            decoder.feed(junk.data(), junk.size(), now, out);
            now += 2 * KeyDecoder::CtrlFirstHoldUs;
            decoder.tick(now, out);
            decoder.releaseKeyModifiers(out);
            if (mode == Mode::Kitty) {
                // modifier keys left pressed by the junk are let go
                const std::string release = "\x1b[97;1:3u";
                decoder.feed(release.data(), release.size(), now, out);
            }
            out.clear();
            decoder.feed("x", 1, now, out);
            ASSERT_FALSE(out.empty()) << "after " << ::testing::PrintToString(junk);
            const InputEvent& last = out.back();
            EXPECT_EQ(last.kind, Kind::Key);
            EXPECT_EQ(last.scan, 0x2A);
            EXPECT_EQ(last.keyState & (S | C | G), 0) << ::testing::PrintToString(junk);
        }
    }
}

}  // namespace
