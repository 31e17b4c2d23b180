// SPDX-License-Identifier: MIT
// The game as the web page compiles it, run under Node.js on the headless
// machine: every course won with the solver's moves in each key layout, the
// cell table, the selection and the screen checked each time the game waits
// for a key, then SPACE declining another try.  A WebAssembly build's own
// faults (its integer widths, its Shift-JIS texts, its exceptions) show here
// in seconds, without a browser.
//
//   node build-web/core/zomo_core.js
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "invariants.h"
#include "platform/headless/headless.h"
#include "puzzle/board.h"
#include "solver/solver.h"
#include "support.h"

using namespace zomotest;

namespace {

const int fewestMoves[CourseCount] = {46, 48, 64, 80, 116};
const char* const layoutSwitches[] = {"", "/F5", "/F6"};

// What went wrong in one won course, or "".
std::string winFault(int course, int layout) {
    std::vector<solver::Move> moves = solver::solveCourse(course).moves;
    if (static_cast<int>(moves.size()) != fewestMoves[course - 1]) {
        return "the solver found " + std::to_string(moves.size()) + " moves";
    }
    headless::Script script;
    appendMoves(script, moves, layout);
    script.key(headless::keys::Space);
    std::string fault;
    bool winShown = false;
    headless::Options options;
    options.speechPresent = true;
    options.onInputWait = [&] {
        if (fault.empty()) fault = cellTableFault(cellTable);
        if (fault.empty()) fault = selectionFault(cellTable, gameState.selection);
        if (fault.empty()) fault = screenFault(cellTable, gameState.selection);
        if (rowText(25).find("再挑戦") != std::string::npos) winShown = true;
        return false;
    };
    std::vector<std::string> arguments {std::to_string(course)};
    if (layout > 0) arguments.emplace_back(layoutSwitches[layout]);
    headless::Result run = headless::play(arguments, script, options);
    if (!fault.empty()) return fault;
    if (run.end != headless::Result::End::Exited || run.exitCode != 1) return "the game did not end with exit code 1";
    if (!winShown) return "the win text never stood on the last row";
    if (gameState.moveCount != fewestMoves[course - 1]) return "the count is " + std::to_string(gameState.moveCount);
    return "";
}

}  // namespace

int main() {
    int failed = 0;
    for (int course = 1; course <= CourseCount; ++course) {
        for (int layout = 0; layout < 3; ++layout) {
            std::string fault = winFault(course, layout);
            if (!fault.empty()) {
                ++failed;
                std::printf("FAIL: course %d, layout %d: %s\n", course, layout, fault.c_str());
            }
        }
    }
    if (failed > 0) return 1;
    std::printf(
        "ok: courses 1-%d won in every key layout under Node.js, the table, selection and screen sound "
        "at every wait\n",
        CourseCount);
    return 0;
}
