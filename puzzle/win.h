// SPDX-License-Identifier: MIT
// The daughter above the exit: the final count, the exit filled with marks,
// a fanfare, congratulations, the time and the number of moves, and the
// question whether to play again.  RETURN leaves RestartReplay for the play
// loop; any other key ends the program.
#pragma once

void winSequence();
