// SPDX-License-Identifier: MIT
// The game reaching past the platform header: the model, and a host header.
#include "app/breach.h"
#include <unistd.h>
#include <cstdint>
#include "platform/pc98/machine.h"
#include "platform/platform.h"
