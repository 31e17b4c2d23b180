// SPDX-License-Identifier: MIT
// Winning: the daughter above the exit, the win screen, replay or the end.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// Course selection, the course's key, RETURN, then the solver's moves.
Script winCourse(int course, int layout) {
    // The course becomes a single digit key, so it must be below 10. The layout has to be the one
    // the game is running in, or the cell keys would name other cells. The script is left without
    // a stop so that callers can add an answer to the win screen.
    Script script;
    script.key(keys::main(static_cast<char>('0' + course))).key(keys::Return);
    appendMoves(script, solver::solveCourse(course).moves, layout);
    return script;
}

}  // namespace

TEST(Win, CourseOnePlayedFromTheKeyboardShowsTheWinScreen) {
    Script script = winCourse(1, 0);
    script.stop();
    Result run = headless::play({}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    // The solver's moves are replayed one for one, so the count equals the length of its solution.
    EXPECT_EQ(gameState.moveCount, 46);
    // rowBytes holds one byte a column, so offset 60 is column 61.
    EXPECT_EQ(rowBytes(3).substr(60), "移動回数４６"_sj);
    // Eight wide characters fill 16 columns, 33 to 48.
    EXPECT_EQ(bytesAt(33, 24, 16), "▼▼▼▼▼▼▼▼"_sj);
    EXPECT_EQ(rowBytes(25),
              std::string(" おめでとう。"_sj) + " " + "移動回数４６でチャレンジ１をクリアできました。再挑戦 ？"_sj);
}

TEST(Win, ReturnClearsTheWinAwayAndOffersCourseSelection) {
    Script script = winCourse(2, 0);
    bool sawWin = false;
    headless::Options options;
    options.onPresent = [&] {
        if (gameState.restartFlag == RestartReplay) sawWin = true;
    };
    script.key(keys::Return).stop();
    Result run = headless::play({}, script, options);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(gameState.restartFlag, RestartNone);
    // Course 2 was played, so a 1 here shows that the choice was set back and not merely kept.
    EXPECT_EQ(gameState.course, 1);
    EXPECT_EQ(gameState.moveCount, 0);
    // These are the places the win screen and the play display wrote to. Reading exact widths
    // shows that each was blanked over its full length.
    EXPECT_EQ(bytesAt(33, 24, 16), std::string(16, ' '));
    EXPECT_EQ(bytesAt(61, 3, 20), std::string(20, ' '));
    EXPECT_EQ(bytesAt(61, 5, 20), std::string(20, ' '));
    EXPECT_EQ(bytesAt(1, 23, 20), std::string(20, ' '));
    EXPECT_EQ(rowBytes(25), " テンキーかＦキーの１から５で、チャレンジコースを選ぶことができます。 終了＝ESC"_sj);
}

TEST(Win, TheWinScreenCountsTheWinningSlideAndShowsTheTime) {
    Script script = winCourse(1, 0);
    script.stop();
    Result run = headless::play({}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    // The daughter in the normal look at cell 14, the fanfare four times.
    EXPECT_EQ(cellTable[14], PieceDaughterTopLeft);
    EXPECT_EQ(colourAt(33, 16), 6);
    std::string confirm = expectedTune({{1750, 80}, {1400, 180}});
    std::string log = tuneLog(run);
    std::string four = confirm + " " + confirm + " " + confirm + " " + confirm;
    // Only the tail is compared, because the log before it holds the tunes of the whole game.
    EXPECT_EQ(log.substr(log.size() - four.size()), four);
    // The time as the clock last measured it, on row 23.
    int seconds = gameState.elapsedSeconds;
    // Makes sure the clock ran, so the text below is not compared with a time of zero.
    EXPECT_GT(seconds, 0);
    // Neither part is padded: 125 seconds reads as 2 minutes 5 seconds with a single digit each.
    std::string time = fullWidth(seconds / 60) + "分"_sj + fullWidth(seconds % 60) + "秒"_sj;
    EXPECT_EQ(bytesAt(1, 23, static_cast<int>(time.size())), time);
    // Each character of the time takes two bytes and two columns, so its size is also its width. A
    // time of 8 bytes leaves columns 9 to 22, 14 blanks, to check for leftovers.
    EXPECT_EQ(bytesAt(1 + static_cast<int>(time.size()), 23, 22 - static_cast<int>(time.size())),
              std::string(22 - time.size(), ' '));
}

TEST(Win, AnyOtherKeyThanReturnEndsTheProgram) {
    for (headless::Key answer : {keys::Esc, keys::Space, keys::main('y')}) {
        Script script = winCourse(3, 0);
        // No stop follows, so the run can end as Exited only if the answer itself ends the
        // program.
        script.key(answer);
        Result run = headless::play({}, script);
        EXPECT_EQ(run.end, Result::End::Exited);
        EXPECT_EQ(run.exitCode, 1);
    }
}
