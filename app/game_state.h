// SPDX-License-Identifier: MIT
// All game-wide variables, in one record that lives for the whole run.  The
// cell table lies beside it (puzzle/board.h).  The record's own types are in
// app/game_types.h; it includes nothing else of the game but the box
// (puzzle/board.h), so every folder may read and write it.
#pragma once

#include <cstdint>

#include "app/game_types.h"
#include "puzzle/board.h"  // cellPosition

enum RestartFlag : std::int16_t {
    RestartNone = 0,
    RestartReplay = 1,        // the player wants another game after a win
    RestartCourseChange = 2,  // TAB in the quit dialog
};

// The selection every new game starts with: empty cell 18, above the exit.
inline constexpr Selection StartSelection {ExitCell, cellPosition(ExitCell).column, cellPosition(ExitCell).row,
                                           ShapeEmpty};

struct GameState {
    Selection selection = StartSelection;
    Selection previousSelection {0, 0, 0, 0};  // taken at the top of every turn
    std::int16_t course = 1;
    std::int16_t moveCount = 0;
    std::int16_t keyLayout = LayoutDesktop;
    std::int16_t restartFlag = RestartNone;
    std::int16_t modifier = ModifierNone;  // latched by readModifier, cleared by the play loop
    std::int16_t highlightFlag = 0;        // 1: the piece drawers draw a white frame
    std::int16_t cellKeyFlag = 0;          // 1 when the last key named a cell
    std::int16_t keyCell = 0;              // the cell 1..20 the last cell key named
    std::uint8_t keyCode = 0;              // the last character read, rewritten by the mappings
    std::uint16_t peekedKey = 0;           // scan code * 256 + character of the key about to be read
    std::int32_t startTime = 0;            // secondsNow at the play start
    std::int16_t elapsedSeconds = 0;
    std::int16_t lastShownSeconds = 0;  // not reset by a new game
    std::int16_t speechState = SpeechUnknown;
    // For a front end's words (platform.h): what the game waits for, whether
    // a course is in play, and what the last key did, with a count of the
    // notes taken.
    GameWait waitingFor = GameWait::Nothing;
    std::int16_t playing = 0;  // 1 from the play start until the play loop returns
    KeyOutcome outcome = KeyOutcome::Nothing;
    std::int16_t outcomeWay = 0;  // a Direction, for the slides
    std::int16_t outcomeValue = 0;
    std::uint16_t outcomeCount = 0;
};

extern GameState gameState;

// Notes what a key did, for a front end's fuller words.
inline void noteOutcome(KeyOutcome outcome, int way = 0, int value = 0) {
    gameState.outcome = outcome;
    gameState.outcomeWay = static_cast<std::int16_t>(way);
    gameState.outcomeValue = static_cast<std::int16_t>(value);
    ++gameState.outcomeCount;
}

// Before every new game: the selection back on cell 18, no moves, no
// highlight.
void resetForNewGame();
