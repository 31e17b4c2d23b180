// SPDX-License-Identifier: MIT
// Course selection: the box shows a course at its start, the last row asks
// for a course key 1 to 5, and RETURN plays the course on show.
#include "app/game_flow.h"
#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "platform/platform.h"
#include "puzzle/board.h"

void runCourseSelection() {
    for (;;) {
        drawCourse(1);
        gameState.course = 1;
        noteOutcome(KeyOutcome::CourseShown, 0, 1);
        for (;;) {
            moveCursor(1, 25);
            writeConsole("\033[0K");
            writeText(" テンキーかＦキーの１から５で、チャレンジコースを選ぶことができます。 終了＝ESC"_sj);
            moveCursor(1, 1);
            gameState.waitingFor = GameWait::CourseKey;
            gameState.keyCode = static_cast<std::uint8_t>(readKey());
            gameState.waitingFor = GameWait::Nothing;
            noteOutcome(KeyOutcome::Nothing);
            int key = gameState.keyCode;
            if (key >= '1' && key <= '5') {
                drawCourse(key - '0');
                gameState.course = static_cast<std::int16_t>(key - '0');
                noteOutcome(KeyOutcome::CourseShown, 0, key - '0');
            } else if (key == 13) {
                startPlay(true);
                return;
            } else if (key == 27) {
                quitDialog();
                gameState.restartFlag = RestartNone;
                break;  // course 1 again, whatever the answer
            } else {
                errorAlarm();
                while (readKeyNoWait() != -1) {
                }
                speak(" ");
            }
        }
    }
}
