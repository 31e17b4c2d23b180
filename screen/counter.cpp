// SPDX-License-Identifier: MIT
#include "screen/counter.h"

#include <cstdio>
#include <cstring>

#include "app/game_state.h"
#include "platform/platform.h"

char fullWidthDigits[FullWidthDigitsBytes];

void toFullWidthDigits(std::int16_t value) {
    char decimal[8];
    std::snprintf(decimal, sizeof decimal, "%d", value);
    const char* zero = "０"_sj;  // the full-width digits run 0x824F to 0x8258
    std::size_t length = 0;
    for (const char* c = decimal; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            fullWidthDigits[length++] = zero[0];
            fullWidthDigits[length++] = static_cast<char>(zero[1] + (*c - '0'));
        }
    }
    fullWidthDigits[length] = '\0';
}

namespace {

// A text with one %s filled in; the texts here are short.
void writeFilled(void (*write)(const char*), const char* format, const char* value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    write(text);
}

std::int16_t minutes() { return static_cast<std::int16_t>(gameState.elapsedSeconds / 60); }
std::int16_t seconds() { return static_cast<std::int16_t>(gameState.elapsedSeconds % 60); }

// The elapsed time as minutes and seconds, unpadded, from the cursor on.
void writeTime(void (*write)(const char*), const char* minutesFormat, const char* secondsFormat) {
    toFullWidthDigits(minutes());
    writeFilled(write, minutesFormat, fullWidthDigits);
    toFullWidthDigits(seconds());
    writeFilled(write, secondsFormat, fullWidthDigits);
}

}  // namespace

void showMoveCount() {
    moveCursor(61, 3);
    toFullWidthDigits(gameState.moveCount);
    writeFilled(writeText, "移動回数%s"_sj, fullWidthDigits);
}

void showClock() {
    moveCursor(61, 5);
    writeConsole("\033[0K");  // the new text may be shorter than the old
    writeTime(writeText, "%s分"_sj, "%s秒経過"_sj);
    moveCursor(1, 1);
}

void showWinTime() {
    moveCursor(1, 23);
    writeTime(writeConsole, "%s分"_sj, "%s秒"_sj);
    moveCursor(15, 25);
}

void reportTime() {
    moveCursor(1, 25);
    writeTime(writeConsole, "\033[0K  %s分"_sj, "%s秒経過"_sj);
}
