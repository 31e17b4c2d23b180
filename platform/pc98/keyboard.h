// SPDX-License-Identifier: MIT
// The PC-98 keyboard as the BIOS and MS-DOS keep it: a 16-entry key buffer of
// scan code * 256 + character, the key-state byte, and the function-key
// service's table of 41 definitions, through which the function and editing
// keys type their characters.  Host-free; every front end feeds it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pc98 {

inline constexpr int KeyBufferEntries = 16;
// The function-key service as the game is given it (platform.h).
inline constexpr int FunctionKeys = FunctionKeyCount;
inline constexpr int DefinitionBytes = KeyDefinitionBytes;  // as the service hands them out

// Key-state byte bits.
inline constexpr std::uint8_t StateShift = 0x01;
inline constexpr std::uint8_t StateCaps = 0x02;
inline constexpr std::uint8_t StateKana = 0x04;
inline constexpr std::uint8_t StateGrph = 0x08;
inline constexpr std::uint8_t StateCtrl = 0x10;

// Scan codes the front ends use by name.
namespace scan {
inline constexpr std::uint8_t Esc = 0x00;
inline constexpr std::uint8_t Backspace = 0x0E;
inline constexpr std::uint8_t Tab = 0x0F;
inline constexpr std::uint8_t Return = 0x1C;
inline constexpr std::uint8_t Space = 0x34;
inline constexpr std::uint8_t RollUp = 0x36;
inline constexpr std::uint8_t RollDown = 0x37;
inline constexpr std::uint8_t Ins = 0x38;
inline constexpr std::uint8_t Del = 0x39;
inline constexpr std::uint8_t Up = 0x3A;
inline constexpr std::uint8_t Left = 0x3B;
inline constexpr std::uint8_t Right = 0x3C;
inline constexpr std::uint8_t Down = 0x3D;
inline constexpr std::uint8_t HomeClr = 0x3E;
inline constexpr std::uint8_t Help = 0x3F;
inline constexpr std::uint8_t PadMinus = 0x40;  // 0x40..0x50: the numeric pad (PadCharacters)
inline constexpr std::uint8_t Vf1 = 0x52;       // ..0x56 VF5
inline constexpr std::uint8_t F1 = 0x62;        // ..0x6B F10
}  // namespace scan

// What the numeric pad's keys type, scan codes scan::PadMinus on in this
// order.
inline constexpr char PadCharacters[] = "-/789*456+123=0,.";
inline constexpr int PadKeys = sizeof PadCharacters - 1;

class Keyboard {
public:
    Keyboard();  // empty buffer, key state 0, MS-DOS default definitions

    // A key struck on the keyboard.  One of the 41 service keys (chosen by
    // scan code and the SHIFT bit of the key state) types its definition,
    // each character with the key's scan code; any other key puts
    // scan * 256 + character in the buffer.  A full buffer drops the key.
    void press(std::uint8_t scanCode, std::uint8_t character);

    void setKeyState(std::uint8_t state) { keyState_ = state; }
    std::uint8_t keyState() const { return keyState_; }

    bool push(std::uint16_t entry);  // false when full
    std::uint16_t peek() const;      // 0 when empty
    int take();                      // the character, or -1 when empty
    std::uint16_t takeEntry();       // the whole entry, or 0 when empty
    void flush();
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // How many entries have left the buffer since power-on, taken or
    // flushed: a front end compares two readings to learn what the game took.
    std::uint64_t taken() const { return taken_; }

    void getDefinition(int keyNumber, std::uint8_t* buffer) const;  // 18 bytes
    void setDefinition(int keyNumber, const std::uint8_t* definition);
    void resetDefinitions();  // back to the MS-DOS defaults

    // The service's key number (1..41) of a key, or 0 for any other key.
    static int functionKeyNumber(std::uint8_t scanCode, bool shift);

private:
    std::uint16_t entries_[KeyBufferEntries] {};
    int head_ = 0;
    int count_ = 0;
    std::uint64_t taken_ = 0;
    std::uint8_t keyState_ = 0;
    std::uint8_t definitions_[FunctionKeys][DefinitionBytes] {};
};

}  // namespace pc98
