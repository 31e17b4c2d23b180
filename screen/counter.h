// SPDX-License-Identifier: MIT
// The move count (row 3) and the elapsed time (row 5) to the right of the
// box, in full-width digits; the time of a won game (row 23) and the time
// report on the message row.
#pragma once

#include <cstdint>

// Up to five full-width digits and the closing zero byte; every conversion
// overwrites it.
inline constexpr int FullWidthDigitsBytes = 11;
extern char fullWidthDigits[FullWidthDigitsBytes];

// The decimal digits of the value as full-width characters; a minus sign is
// not shown.
void toFullWidthDigits(std::int16_t value);

void showMoveCount();  // 移動回数N at column 61, row 3
void showClock();      // N分N秒経過 at column 61, row 5; parks the cursor at 1, 1
void showWinTime();    // N分N秒 at column 1, row 23; leaves the cursor at 15, 25
void reportTime();     // N分N秒経過 on row 25
