// SPDX-License-Identifier: MIT
// Course 1 played in a real terminal: build/zomo running in tmux, the
// solution typed key by key as a player would, ending on the win text, and a
// last key that ends the program with exit code 1.  Skipped where the game
// or tmux is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "solver/cli.h"
#include "solver/solver.h"
#include "tests/support/key_names.h"
#include "tests/support/tmux_game.h"

namespace {

using gametest::fullWidth;

bool found(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(TerminalPlaythrough, CourseOneTypedIntoTheGameInTmuxEndsOnTheWinText) {
    const std::string program = ZOMO_PROGRAM;
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    if (!found("tmux")) GTEST_SKIP() << "tmux is not installed";

    // The notebook layout: its keys are plain keys and F5 to F8, which every
    // terminal sends alike.  No sound device and no speech server needed.
    gametest::TmuxGame tmux(program, {{"ZOMO_SPEECH", "off"}, {"SDL_AUDIODRIVER", "dummy"}}, {"/F5"});
    ASSERT_TRUE(tmux.waitForRow(25, "テンキーかＦキーの１から５で")) << tmux.row(25);
    tmux.type("1");
    tmux.type("Enter");
    ASSERT_TRUE(tmux.waitForRow(25, "ＰＬＡＹ")) << tmux.row(25);

    std::vector<solver::Move> moves = solver::solveCourse(1).moves;
    std::istringstream keys(solver::cli::keysToPress(moves, 1));
    int slides = 0;
    for (std::string name; keys >> name;) {
        tmux.type(gametest::tmuxKey(name, 1));
        if (name == "↑" || name == "↓" || name == "←" || name == "→") {
            // One slide at a time, as a player waits for the tune: the key
            // buffer holds sixteen keys, no more.
            ++slides;
            ASSERT_TRUE(tmux.waitForRow(3, "移動回数" + fullWidth(slides)))
                << "slide " << slides << ": " << tmux.row(3);
        }
    }
    EXPECT_EQ(slides, 46);
    ASSERT_TRUE(tmux.waitForRow(25, "再挑戦 ？")) << tmux.row(25);
    EXPECT_NE(tmux.row(25).find(" おめでとう。 移動回数４６でチャレンジ１をクリアできました。再挑戦 ？"),
              std::string::npos)
        << tmux.row(25);
    EXPECT_NE(tmux.row(3).find("移動回数４６"), std::string::npos);
    // The eight marks in the exit (a terminal may give each one column and a
    // blank, as ▼ is of ambiguous width).
    std::string exit = tmux.row(24);
    int marks = 0;
    for (std::size_t at = exit.find("▼"); at != std::string::npos; at = exit.find("▼", at + 1)) ++marks;
    EXPECT_EQ(marks, 8) << exit;

    tmux.type("x");
    EXPECT_EQ(tmux.waitForExit(), 1);
}
