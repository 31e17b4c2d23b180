// SPDX-License-Identifier: MIT
// Course selection: the course keys, RETURN, ESC, and keys that mean nothing.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// Row 25 tells the two states apart in these tests: this line stands there while a course is being
// chosen, the next one once play has begun.
const std::string prompt = " テンキーかＦキーの１から５で、チャレンジコースを選ぶことができます。 終了＝ESC"_sj;
const std::string playing = "  ＰＬＡＹ"_sj;

// Compares both the table and the title, since either could be left from another course. cellTable
// counts its cells from 1 and courseStartTables from 0, hence the two offsets.
bool showsCourse(int course) {
    for (int cell = 1; cell <= 20; ++cell)
        if (cellTable[cell] != courseStartTables[course - 1][cell - 1]) return false;
    // The title is five two-byte characters and a full-width digit, 12 bytes in all. That digit's
    // second byte is 0x50 for １, so course 3 gives 0x4F + 3 = 0x52. The length is tested first so
    // that title[11] is read only if it exists.
    std::string title = bytesAt(6, 3, 12);
    return title.size() == 12 && static_cast<unsigned char>(title[11]) == 0x4F + course;
}

}  // namespace

// Without arguments the run opens in course selection with course 1 already drawn, which is why
// the tune log begins with a click before any key is typed.
TEST(CourseSelection, ACourseKeyThenReturnPlaysThatCourse) {
    Result run = headless::play({}, Script().text("3").key(keys::Return).stop(), {.speechPresent = true});
    EXPECT_EQ(gameState.course, 3);
    EXPECT_TRUE(showsCourse(3));
    EXPECT_EQ(rowBytes(25), playing);
    // Course 1's click, course 3's, then the start tune before "ﾌﾟﾚｲ".
    std::string click = expectedTune({{6000, 10}});
    EXPECT_EQ(tuneLog(run), click + " " + click + " " + expectedTune({{1750, 80}, {1400, 180}}));
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ"}));
}

TEST(CourseSelection, FunctionKeysChooseCoursesToo) {
    for (int n = 1; n <= 5; ++n) {
        headless::play({}, Script().key(keys::function(n)).stop());
        EXPECT_EQ(gameState.course, n);
        EXPECT_TRUE(showsCourse(n));
        // A course key only draws the course; the prompt stays until RETURN starts play.
        EXPECT_EQ(rowBytes(25), prompt);
    }
    // And the pad's digits.
    headless::play({}, Script().key(keys::pad('4')).stop());
    EXPECT_EQ(gameState.course, 4);
}

// Choosing the course already on show is not skipped: three presses of 5 give three clicks after
// course 1's own.
TEST(CourseSelection, TheSameCourseKeyRedrawsWithItsClick) {
    Result run = headless::play({}, Script().text("555").stop());
    EXPECT_TRUE(showsCourse(5));
    std::string click = expectedTune({{6000, 10}});
    EXPECT_EQ(tuneLog(run), click + " " + click + " " + click + " " + click);  // course 1, then 5 three times
}

TEST(CourseSelection, AnyQuitAnswerButReturnComesBackToCourseOne) {
    // Course 3 is chosen before ESC so that finding course 1 afterwards proves a reset, not a
    // choice left untouched.
    for (headless::Key answer : {keys::Space, keys::Tab, keys::Esc, keys::main('x')}) {
        Result run = headless::play({}, Script().text("3").key(keys::Esc).key(answer).stop());
        ASSERT_EQ(run.end, Result::End::Stopped);
        EXPECT_EQ(gameState.course, 1);
        EXPECT_TRUE(showsCourse(1));
        EXPECT_EQ(gameState.restartFlag, RestartNone);
        EXPECT_EQ(rowBytes(25), prompt);
    }
    // RETURN then plays course 1.
    headless::play({}, Script().text("3").key(keys::Esc).key(keys::Space).key(keys::Return).stop());
    EXPECT_EQ(gameState.course, 1);
    EXPECT_EQ(rowBytes(25), playing);
}

// TAB in the quit dialog means a course change. Given here it only leads back to course selection,
// and nothing of it may linger to act on a quit dialog opened later in play.
TEST(CourseSelection, ACourseChangeAnswerHereLeavesLaterPlayAlone) {
    Script script;
    script.key(keys::Esc).key(keys::Tab).key(keys::Return);  // course 1 played
    // SPACE declines the second quit dialog, so the same game must go on: the piece in cell 17 is
    // picked and slid right into the empty cell 18, counting as the first move.
    script.key(keys::Esc).key(keys::Space).key(cellKey(0, 17)).key(keys::Right).stop();
    Result run = headless::play({}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(gameState.moveCount, 1);
    EXPECT_EQ(cellTable[18], PieceApprentice);
}

// The script has no stop(), so the run can end as Exited only if the program ends by itself.
TEST(CourseSelection, EscThenReturnEndsTheProgram) {
    Result run = headless::play({}, Script().key(keys::Esc).key(keys::Return));
    EXPECT_EQ(run.end, Result::End::Exited);
    EXPECT_EQ(run.exitCode, 1);
}

TEST(CourseSelection, AnyOtherKeyAlarmsAndLosesWhatWasTypedMeanwhile) {
    // 'a', then 2 and 3 typed during the alarm; 4 typed after it.
    Script script;
    script.key(keys::main('a'));
    script.at(60).key(keys::main('2'));
    script.at(100).key(keys::main('3'));
    script.at(400).key(keys::main('4'));
    script.stop();
    Result run = headless::play({}, script, {.speechPresent = true});
    // Course 4 shows that keys are taken again once the alarm is over.
    EXPECT_EQ(gameState.course, 4);
    EXPECT_EQ(rowBytes(25), prompt);
    // Two blanks: one from the alarm, one after it.
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {" ", " "}));
    // A space is refused the same way.
    headless::play({}, Script().key(keys::Space).stop());
    EXPECT_EQ(gameState.course, 1);
    EXPECT_EQ(rowBytes(25), prompt);
}

// The won game leaves a changed table, a move count and a picture with pieces moved; choosing
// course 2 has to replace all three.
TEST(CourseSelection, AfterAWinAndReplayTheNextCoursePlaysFromItsStart) {
    Script script;
    appendMoves(script, solver::solveCourse(1).moves, 0);
    script.key(keys::Return);  // play again
    script.text("2").key(keys::Return).stop();
    Result run = headless::play({"1"}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(gameState.course, 2);
    EXPECT_TRUE(showsCourse(2));
    EXPECT_EQ(gameState.moveCount, 0);
    // Play starts with cell 18 picked, one of the two cells empty at the start of every course.
    EXPECT_EQ(gameState.selection.anchorCell, 18);
    // Nothing of the won game is left in the opening or above it.
    EXPECT_EQ(bytesAt(33, 24, 16), std::string(16, ' '));
    // Columns 33 to 48 of these rows are cells 18 and 19, directly above the opening.
    for (int row = 20; row <= 23; ++row) EXPECT_EQ(bytesAt(33, row, 16), std::string(16, ' '));
}
