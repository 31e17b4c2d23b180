// SPDX-License-Identifier: MIT
// The model reaching up to the services, and out to a host library.
#pragma once
#include <SDL.h>
#include <vector>
#include "breach_beside.h"
#include "platform/pc98/keyboard.h"
#include "platform/services.h"
