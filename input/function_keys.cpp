// SPDX-License-Identifier: MIT
#include "input/function_keys.h"

std::uint8_t savedKeyDefinitions[FunctionKeyCount][KeyDefinitionBytes];

namespace {

// F1 to F10: 0xFE marks a five-character label for the function-key row,
// then the one character the key types.  F1-F5 type the course digits, and
// F5-F9 are the top row of the notebook layouts.
constexpr std::uint8_t f1[] = {0xFE, ' ', 'F', '0', '1', ' ', '1', 0};
constexpr std::uint8_t f2[] = {0xFE, ' ', 'F', '0', '2', ' ', '2', 0};
constexpr std::uint8_t f3[] = {0xFE, ' ', 'F', '0', '3', ' ', '3', 0};
constexpr std::uint8_t f4[] = {0xFE, ' ', 'F', '0', '4', ' ', '4', 0};
constexpr std::uint8_t f5[] = {0xFE, ' ', 'F', '0', '5', ' ', '5', 0};
constexpr std::uint8_t f6[] = {0xFE, ' ', 'F', '0', '6', ' ', '!', 0};
constexpr std::uint8_t f7[] = {0xFE, ' ', 'F', '0', '7', ' ', '"', 0};
constexpr std::uint8_t f8[] = {0xFE, ' ', 'F', '0', '8', ' ', '#', 0};
constexpr std::uint8_t f9[] = {0xFE, ' ', 'F', '0', '9', ' ', '$', 0};
constexpr std::uint8_t f10[] = {0xFE, ' ', 'F', '1', '0', ' ', '%', 0};
// SHIFT with F1 to F10: the digits 1 to 9, then 0.
constexpr std::uint8_t shiftF[10][2] = {{'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}, {'5', 0},
                                        {'6', 0}, {'7', 0}, {'8', 0}, {'9', 0}, {'0', 0}};
constexpr std::uint8_t nothing[] = {0x04, 0};  // ROLL UP, ROLL DOWN, INS, DEL
constexpr std::uint8_t up[] = {0x0B, 0};       // the direction codes
constexpr std::uint8_t left[] = {0x07, 0};
constexpr std::uint8_t right[] = {0x0C, 0};
constexpr std::uint8_t down[] = {0x0A, 0};
constexpr std::uint8_t homeClr[] = {0x1A, 0};  // cell 1 of the desktop pad
constexpr std::uint8_t help[] = {0x1F, 0};     // cell 2 of the desktop pad
constexpr std::uint8_t shiftHomeClr[] = {0x1E, 0};
constexpr std::uint8_t dead[] = {0xCD, 0};    // names nothing
constexpr std::uint8_t escape[] = {0x1B, 0};  // VF5 acts as ESC

}  // namespace

// clang-format off
const std::uint8_t* const gameKeyDefinitions[FunctionKeyCount] = {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
    shiftF[0], shiftF[1], shiftF[2], shiftF[3], shiftF[4],
    shiftF[5], shiftF[6], shiftF[7], shiftF[8], shiftF[9],
    nothing, nothing, nothing, nothing,
    up, left, right, down,
    homeClr, help, shiftHomeClr,
    dead, dead, dead, dead, escape,
    dead, dead, dead, dead, dead,
};
// clang-format on

void saveFunctionKeys() {
    for (int key = 1; key <= FunctionKeyCount; ++key) {
        getKeyDefinition(key, savedKeyDefinitions[key - 1]);
    }
}

void writeKeyDefinitions(const std::uint8_t* const table[FunctionKeyCount]) {
    for (int key = 1; key <= FunctionKeyCount; ++key) {
        setKeyDefinition(key, table[key - 1]);
    }
}

void installGameKeys() { writeKeyDefinitions(gameKeyDefinitions); }

void restoreFunctionKeys() {
    const std::uint8_t* saved[FunctionKeyCount];
    for (int key = 0; key < FunctionKeyCount; ++key) {
        saved[key] = savedKeyDefinitions[key];
    }
    writeKeyDefinitions(saved);
}
