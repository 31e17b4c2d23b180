// SPDX-License-Identifier: MIT
// A header of the game, found beside the file that includes it.
#pragma once
