// SPDX-License-Identifier: MIT
// The play loop: the program's one loop while a course is played.  Each pass
// polls SHIFT and CTRL, keeps the clock up to date, and takes at most one
// key, which is refused, or dispatched to a slide, a pick or a command.
#include <cstdio>

#include "app/game_flow.h"
#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "input/key_layouts.h"
#include "platform/platform.h"
#include "puzzle/selection.h"
#include "puzzle/slides.h"
#include "screen/counter.h"
#include "screen/panic.h"

GameState gameState;

void resetForNewGame() {
    gameState.selection = StartSelection;
    gameState.moveCount = 0;
    gameState.highlightFlag = 0;
}

void startPlay(bool withStartTune) {
    if (withStartTune) {
        tuneConfirm();
    }
    announce("ﾌﾟﾚｲ"_sj);
    moveCursor(1, 25);
    writeConsole("\033[0K");
    writeText("  ＰＬＡＹ"_sj);
    setColour(Colour::Red);
    if (gameState.keyLayout == LayoutNotebookF6) {
        writeText("    ノートパソコン用２  左上角＝Ｆ６"_sj);
        tuneDouble();
    } else if (gameState.keyLayout == LayoutNotebookF5) {
        writeText("    ノートパソコン用１  左上角＝Ｆ５"_sj);
        tuneSingle();
    }
    setColour(Colour::White);
    gameState.startTime = secondsNow();
    gameState.playing = 1;
}

namespace {

// The clock step: whole seconds since the play start, in 16 bits.
void updateClock() {
    auto now = static_cast<std::uint16_t>(secondsNow());
    auto start = static_cast<std::uint16_t>(gameState.startTime);
    gameState.elapsedSeconds = static_cast<std::int16_t>(static_cast<std::uint16_t>(now - start));
    if (gameState.elapsedSeconds != gameState.lastShownSeconds) {
        gameState.lastShownSeconds = gameState.elapsedSeconds;
        showClock();
    }
}

// Polls until a key is accepted; a refused key is answered by the alarm.
void pollForKey() {
    gameState.waitingFor = GameWait::PlayKey;
    for (;;) {
        readModifier();
        if (gameState.modifier == ModifierCtrl) {
            // While CTRL is held: a steady clicking, and every key typed
            // meanwhile is thrown away.
            gameState.modifier = ModifierNone;
            tuneClick();
            flushKeys();
            continue;
        }
        gameState.modifier = ModifierNone;
        updateClock();
        gameState.peekedKey = peekKey();
        int key = readKeyNoWait();
        if (key == -1 || (key & 0xFF) == 0xFF) {
            continue;
        }
        gameState.keyCode = static_cast<std::uint8_t>(key);
        if (keyAllowed()) {
            gameState.waitingFor = GameWait::Nothing;
            noteOutcome(KeyOutcome::Nothing);
            return;
        }
        errorAlarm();
        moveCursor(1, 1);
    }
}

void speakMoveCount() {
    char count[16];
    std::snprintf(count, sizeof count, "%dｶｲ"_sj, gameState.moveCount);
    speak(count);
    if (detectSpeechDriver() != SpeechPresent) {
        writeHiddenWord(count, HiddenBlank::None);
    }
}

enum class TurnEnd { NextTurn, SameTurn, LeaveLoop };

// One accepted key, dispatched; the first match wins.
TurnEnd dispatch() {
    moveCursor(1, 25);
    writeConsole("\033[0K");
    if (gameState.keyCode == 27) {
        quitDialog();
        if (gameState.restartFlag == RestartCourseChange) {
            gameState.restartFlag = RestartNone;
            return TurnEnd::LeaveLoop;
        }
        return TurnEnd::NextTurn;
    }
    mapDirectionLetter();
    switch (gameState.keyCode) {
    case KeyRight: slideRight(); return TurnEnd::NextTurn;
    case KeyLeft: slideLeft(); return TurnEnd::NextTurn;
    case KeyUp: slideUp(); return TurnEnd::NextTurn;
    case KeyDown: slideDown(); return TurnEnd::NextTurn;
    case ' ':
        readModifier();
        if (gameState.modifier == ModifierShift) {
            gameState.modifier = ModifierNone;
            reportTime();
            noteOutcome(KeyOutcome::TimeShown, 0, gameState.elapsedSeconds);
        } else {
            speakMoveCount();
        }
        return TurnEnd::NextTurn;
    case 9: showPanicScreen(); return TurnEnd::NextTurn;
    case 'n':
    case 'N':
    case 0xD0: cycleKeyLayout(); return TurnEnd::NextTurn;
    default: break;
    }
    cellFromKeyCode();
    if (gameState.cellKeyFlag == 0) {
        speak(" ");
        return TurnEnd::SameTurn;
    }
    selectCell(gameState.keyCell);
    return TurnEnd::NextTurn;
}

}  // namespace

void runPlayLoop() {
    for (;;) {
        // The top of a turn.
        if (gameState.restartFlag == RestartReplay) {
            gameState.restartFlag = RestartNone;
            resetForNewGame();
            gameState.playing = 0;
            return;
        }
        showMoveCount();
        rememberSelection();
        TurnEnd end;
        do {
            moveCursor(1, 1);
            pollForKey();
            end = dispatch();
        } while (end == TurnEnd::SameTurn);
        if (end == TurnEnd::LeaveLoop) {
            gameState.playing = 0;
            return;
        }
    }
}
