// SPDX-License-Identifier: MIT
// The panic screen, behind which the game hides until TAB is pressed again.
#pragma once

// The decoy page: 1,614 bytes of Shift-JIS in 21 lines.
extern const char* const decoyPage;

void showPanicScreen();
