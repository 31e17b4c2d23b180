// SPDX-License-Identifier: MIT
// The quit dialog: RETURN ends the game, TAB changes course, anything else
// goes back to play.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

const std::string question = "  終了してもよろしいですか  ＹＥＳ＝リターン  ＮＯ＝スペース ？"_sj;
const std::string hint = "  コース替＝タブ"_sj;

// Course 1 with two slides made, the second bringing an apprentice onto
// cell 18, then ESC.
Script playThenEscape() {
    Script script;
    script.key(cellKey(0, 17)).keys({keys::Right, keys::Right});
    script.key(cellKey(0, 20)).key(keys::Left);
    script.key(keys::Esc);
    return script;
}

}  // namespace

TEST(QuitDialog, AsksOnTheLastRowAfterTheSweep) {
    Result run = headless::play({"1"}, Script().key(keys::Esc).stop());
    EXPECT_EQ(rowBytes(25), question + hint);
    EXPECT_EQ(colourAt(3, 25), 6);   // the question in yellow
    EXPECT_EQ(colourAt(66, 25), 7);  // the hint in white
    EXPECT_EQ(machine::console().column(), 1);
    // The sweep: 501 steps of 2 ms from 500 to 1500 Hz, then silence.
    std::vector<headless::Note> notes = run.notes();
    std::size_t first = 0;
    while (first < notes.size() && notes[first].counter != pc98::beeperCounter(500)) ++first;
    ASSERT_LT(first + 502, notes.size());
    for (int i = 0; i < 501; ++i) {
        EXPECT_EQ(notes[first + i].counter, pc98::beeperCounter(500 + 2 * i)) << i;
        EXPECT_EQ(notes[first + i].durationUs, 2000u) << i;
    }
}

TEST(QuitDialog, TabClearsTheGameAwayForCourseOne) {
    Script script = playThenEscape();
    script.key(keys::Tab).stop();
    Result run = headless::play({"1"}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(gameState.moveCount, 0);
    EXPECT_EQ(gameState.selection.anchorCell, 18);
    EXPECT_EQ(gameState.selection.shape, ShapeEmpty);
    EXPECT_EQ(gameState.highlightFlag, 0);
    // Course selection shows course 1 with cells 18 and 19 blank, and no
    // count or clock.
    EXPECT_EQ(gameState.course, 1);
    for (int cell = 1; cell <= 20; ++cell) EXPECT_EQ(cellTable[cell], courseStartTables[0][cell - 1]);
    for (int row = 20; row <= 23; ++row) EXPECT_EQ(bytesAt(33, row, 16), std::string(16, ' '));
    EXPECT_EQ(bytesAt(60, 3, 21), std::string(21, ' '));
    EXPECT_EQ(bytesAt(60, 5, 21), std::string(21, ' '));
}

TEST(QuitDialog, AnyOtherAnswerGoesOnWithEverythingAsItWas) {
    for (headless::Key answer : {keys::Space, keys::Esc, keys::main('7')}) {
        Script before = playThenEscape();
        Result was = headless::play({"1"}, before.stop());
        std::vector<PieceCode> table(cellTable + 1, cellTable + 21);
        Selection selection = gameState.selection;
        int moves = gameState.moveCount;

        // The answer is seen on row 25 for 400 ms before the tone.
        bool seen = false;
        headless::Options options;
        options.onPresent = [&] {
            if (rowBytes(25) == "  ゾモラキ 継続"_sj && colourAt(3, 25) == 4) seen = true;
        };
        Script script = playThenEscape();
        script.key(answer).idle(5000).stop();
        Result run = headless::play({"1"}, script, options);
        ASSERT_EQ(run.end, Result::End::Stopped);
        EXPECT_TRUE(seen);
        EXPECT_EQ(std::vector<PieceCode>(cellTable + 1, cellTable + 21), table);
        EXPECT_EQ(gameState.selection.anchorCell, selection.anchorCell);
        EXPECT_EQ(gameState.moveCount, moves);
        EXPECT_EQ(rowBytes(25), "  ゾモラキ 継続"_sj);
        // The clock counted the whole time.
        EXPECT_GE(gameState.elapsedSeconds, 6);
        std::string log = tuneLog(run);
        std::string single = expectedTune({{2300, 100}});
        EXPECT_NE(log.find(std::string("- ") + single), std::string::npos);
        (void)was;
    }
}

TEST(QuitDialog, AKeyTypedDuringTheSweepAnswersOnceTheQuestionShows) {
    Script script;
    script.key(keys::Esc);
    script.at(300).key(keys::Return);  // the sweep runs about a second
    Result run = headless::play({"1"}, script);
    EXPECT_EQ(run.end, Result::End::Exited);
    EXPECT_EQ(run.exitCode, 1);
}
