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
    EXPECT_EQ(gameState.moveCount, 46);
    EXPECT_EQ(rowBytes(3).substr(60), "移動回数４６"_sj);
    EXPECT_EQ(bytesAt(33, 24, 16), "▼▼▼▼▼▼▼▼"_sj);
    EXPECT_EQ(rowBytes(25), std::string(" おめでとう。"_sj) + " "  + "移動回数４６でチャレンジ１をクリアできました。再挑戦 ？"_sj);
}
