// SPDX-License-Identifier: MIT
// The game's own definitions of the 41 keys of the function-key service,
// put in place of the user's at start-up and replaced by them at the end.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The user's definitions as the service handed them out, key number order.
extern std::uint8_t savedKeyDefinitions[FunctionKeyCount][KeyDefinitionBytes];

// The game's set, each a NUL-terminated definition in the service's format.
extern const std::uint8_t* const gameKeyDefinitions[FunctionKeyCount];

void saveFunctionKeys();
void installGameKeys();
void restoreFunctionKeys();
void writeKeyDefinitions(const std::uint8_t* const table[FunctionKeyCount]);
