// SPDX-License-Identifier: MIT
// The game's flow: start-up and the one way out, course selection, the play
// loop and the quit dialog.
#pragma once

// Gives the user's function keys and the console back, plays the farewell and
// ends the program with exit code 1.  The farewell word stands from this
// column of row 25.
[[noreturn]] void shutDown(int farewellColumn);

void runCourseSelection();
void startPlay(bool withStartTune);
void runPlayLoop();
void quitDialog();
