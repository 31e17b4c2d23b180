// SPDX-License-Identifier: MIT
// The game's machine operations (platform.h) and the machine they act on.
// A program hands the services its machine once, host filled in, before it
// starts the game.  Never included by the game's own directories.
#pragma once

#include "platform/pc98/machine.h"

namespace services {

void attach(pc98::Machine& machine);

}  // namespace services
