// SPDX-License-Identifier: MIT
// The quit dialog on the last row: RETURN ends the game, TAB asks for
// another course, any other key goes back to where the player was.
#include "app/game_flow.h"
#include "app/game_state.h"
#include "feedback/tunes.h"
#include "platform/platform.h"
#include "puzzle/board.h"

void quitDialog() {
    tuneSweep();
    moveCursor(1, 25);
    writeConsole("\033[0K  \033[21m終了してもよろしいですか  ＹＥＳ＝リターン  ＮＯ＝スペース ？\033[m"_sj);
    moveCursor(64, 25);
    writeText("  コース替＝タブ\r"_sj);
    gameState.waitingFor = GameWait::QuitAnswer;
    int key = readKey();
    gameState.waitingFor = GameWait::Nothing;
    noteOutcome(KeyOutcome::Nothing);
    if (key == 9) {
        // Clear cells 18 and 19, the count and the clock, for course 1 to be
        // drawn over the box.
        const ScreenPlace exit = cellPosition(ExitCell);
        for (int row = exit.row; row < exit.row + CellRows; ++row) {
            moveCursor(exit.column, row);
            writeConsole("                ");
        }
        gameState.restartFlag = RestartCourseChange;
        resetForNewGame();
        writeConsole("\033[3;60H\033[0K\033[5;60H\033[0K");
        return;
    }
    if (key == 13) {
        shutDown(66);
    }
    writeConsole("\033[0K  \033[20mゾモラキ 継続\033[m"_sj);
    delayMs(400);
    tuneSingle();
    noteOutcome(KeyOutcome::PlayGoesOn);
}
