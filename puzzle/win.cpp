// SPDX-License-Identifier: MIT
#include "puzzle/win.h"

#include <cstdio>
#include <cstring>

#include "app/game_flow.h"
#include "app/game_state.h"
#include "feedback/tunes.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "screen/counter.h"
#include "screen/pieces.h"

// Plays out the win on screen, then waits for one key to choose between ending and replaying. It
// relies on the selection still being the daughter's, since her redrawing and her erasing both use
// its column and row. On RETURN it clears her, the exit marks and the counters, and leaves
// RestartReplay in restartFlag.
void winSequence() {
    showMoveCount();
    // The digit buffer is used again below, so the course number is kept.
    toFullWidthDigits(gameState.course);
    char courseDigits[FullWidthDigitsBytes];
    std::memcpy(courseDigits, fullWidthDigits, sizeof courseDigits);

    moveCursor(gameState.selection.column, gameState.selection.row);
    gameState.highlightFlag = 0;
    drawDaughter();
    moveCursor(ExitPlace.column, ExitPlace.row);
    writeText("▼▼▼▼▼▼▼▼"_sj);
    for (int i = 0; i < 4; ++i) {
        tuneConfirm();
    }
    moveCursor(1, 25);
    writeConsole(" おめでとう。"_sj);
    showWinTime();
    // Converted only after showWinTime, which fills the same buffer with minutes and seconds.
    toFullWidthDigits(gameState.moveCount);
    char sentence[128];
    std::snprintf(sentence, sizeof sentence, "移動回数%sでチャレンジ%sをクリアできました。再挑戦 ？"_sj,
                  fullWidthDigits, courseDigits);
    writeConsole(sentence);

    gameState.waitingFor = GameWait::ReplayAnswer;
    int answer = readKey();
    gameState.waitingFor = GameWait::Nothing;
    noteOutcome(KeyOutcome::Nothing);
    if (answer != 13) {
        shutDown(1);
    }
    moveCursor(gameState.selection.column, gameState.selection.row);
    eraseSquare();
    moveCursor(ExitPlace.column, ExitPlace.row);
    writeText("                ");
    moveCursor(61, 3);
    writeConsole("\033[0K");
    moveCursor(61, 5);
    writeConsole("\033[0K");
    moveCursor(1, 23);
    // Blanks, not an erase to the end of the line, which would also cut the box frame from column
    // 23 on.
    writeConsole("                ");
    gameState.restartFlag = RestartReplay;
}
