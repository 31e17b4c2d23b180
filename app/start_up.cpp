// SPDX-License-Identifier: MIT
// The entry point and the one way out.
#include <cstdlib>

#include "app/game_flow.h"
#include "app/game_state.h"
#include "feedback/tunes.h"
#include "input/function_keys.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "screen/layout.h"

namespace {

// A layout switch is a slash, the letter F in either case and one more
// character: below the digit 6 (or nothing, or a byte from 0x80 up) picks the
// notebook with F5 top left, anything else the one with F6.
void readLayoutSwitches(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (word[0] != '/' || (word[1] != 'f' && word[1] != 'F')) {
            continue;
        }
        auto third = static_cast<signed char>(word[2]);
        gameState.keyLayout = third < 0x36 ? LayoutNotebookF5 : LayoutNotebookF6;
    }
}

// Argument 1 read as a decimal number: white space, a sign, digits up to the
// first other character; no digits read as 0.  A number too large for any
// course is no course, however many digits it has.
int readCourseNumber(const char* word) {
    long value = std::strtol(word, nullptr, 10);
    if (value < 1 || value > CourseCount) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace

void runGame(int argc, char** argv) {
    gameState = GameState {};

    saveFunctionKeys();
    installGameKeys();
    writeConsole("\033[>1h\033[>5h");
    clearScreen();
    drawTitleBanner();
    drawBoxFrame();

    bool playing = false;
    if (argc > 1) {
        readLayoutSwitches(argc, argv);
        int course = readCourseNumber(argv[1]);
        gameState.course = static_cast<std::int16_t>(course);
        if (course >= 1 && course <= CourseCount) {
            drawCourse(course);
            startPlay(false);
            playing = true;
        }
    }
    if (!playing) {
        runCourseSelection();
    }
    for (;;) {
        runPlayLoop();
        runCourseSelection();
    }
}

void shutDown(int farewellColumn) {
    moveCursor(farewellColumn, 25);
    writeConsole("\033[0k      \033[21m終了\033[m "_sj);
    restoreFunctionKeys();
    writeConsole("\033[>1l\033[>5l\033[m");
    tuneFarewell();
    clearScreen();
    exitProgram(1);
}
