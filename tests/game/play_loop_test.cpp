// SPDX-License-Identifier: MIT
// The play loop: CTRL, refused keys, keys that name nothing, the clock's
// first drawing, and picks that change nothing.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {
constexpr std::uint8_t Ctrl = 0x10;

int countNotes(const Result& run, unsigned hz, unsigned ms) {
    int n = 0;
    for (const headless::Note& note : run.notes())
        if (note.sounding && note.counter == pc98::beeperCounter(hz) && note.durationUs == ms * 1000ull) ++n;
    return n;
}
}  // namespace

TEST(PlayLoop, HeldCtrlClicksAndSwallowsKeysUntilReleased) {
    Script script;
    script.state(Ctrl);
    script.at(100).key(cellKey(0, 1));  // typed while CTRL is held: thrown away
    script.at(300).state(0);
    script.key(cellKey(0, 4)).stop();
    Result run = headless::play({"1"}, script, {.speechPresent = true});
    ASSERT_EQ(run.end, Result::End::Stopped);
    // One 10 ms click a pass for the ~300 ms that CTRL was down (plus the
    // course's own click).
    int clicks = countNotes(run, 6000, 10) - 1;
    EXPECT_GE(clicks, 25);
    EXPECT_LE(clicks, 31);
    EXPECT_EQ(gameState.selection.anchorCell, 4);
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", "ﾊﾊ"}));
    EXPECT_EQ(rowBytes(25), "");  // no alarm
}

TEST(PlayLoop, ARefusedKeyChangesNothingButTheMessageRow) {
    // F1 in the desktop layout.
    Script script;
    script.key(cellKey(0, 17)).key(keys::Right).key(cellKey(0, 1)).key(keys::function(1)).stop();
    Result run = headless::play({"1"}, script);
    EXPECT_EQ(gameState.moveCount, 1);
    EXPECT_EQ(gameState.selection.anchorCell, 1);
    EXPECT_EQ(gameState.previousSelection.anchorCell, 1);
    EXPECT_EQ(bytesAt(1, 25, 11), " ＥＲＲＯＲ"_sj);
    EXPECT_EQ(machine::console().column(), 1);
    EXPECT_EQ(machine::console().row(), 1);
    (void)run;
}

TEST(PlayLoop, TheNextAcceptedKeyClearsTheMessageRow) {
    Script script;
    script.key(keys::function(1)).key(cellKey(0, 1)).stop();
    headless::play({"1"}, script);
    EXPECT_EQ(rowBytes(25), "");
}

TEST(PlayLoop, AKeyThatNamesNothingSpeaksABlankAndKeepsTheTurn) {
    // U names nothing on the desktop layout; the selection's copy stays.
    Script script;
    script.key(cellKey(0, 1)).key(keys::main('u')).stop();
    Result run = headless::play({"1"}, script, {.speechPresent = true});
    EXPECT_EQ(spokenWords(run).back(), " ");
    EXPECT_EQ(rowBytes(25), "");
    EXPECT_EQ(gameState.selection.anchorCell, 1);
    EXPECT_EQ(gameState.moveCount, 0);
}

TEST(PlayLoop, ShiftWithOtherKeysHasNoEffectOfItsOwn) {
    Script script;
    script.state(0x01).key(cellKey(0, 17)).key(keys::Right).state(0).stop();
    headless::play({"1"}, script);
    EXPECT_EQ(gameState.moveCount, 1);
    EXPECT_EQ(cellTable[18], PieceApprentice);
}

TEST(PlayLoop, TheClockOfTheFirstGameIsFirstDrawnAfterOneSecond) {
    headless::play({"1"}, Script().idle(900).stop());
    EXPECT_EQ(bytesAt(61, 5, 20), std::string(20, ' '));
    headless::play({"1"}, Script().idle(1100).stop());
    EXPECT_EQ(rowBytes(5).substr(60), "０分１秒経過"_sj);
}

TEST(PlayLoop, AFollowingGameDrawsItsClockAtOnce) {
    // A won game lasting past a second, replayed: the new game's clock reads
    // 0 at its first poll, since the last value shown was not 0.
    Script script;
    script.idle(2000);
    appendMoves(script, solver::solveCourse(1).moves, 0);
    script.key(keys::Return).key(keys::Return).stop();
    headless::play({"1"}, script);
    EXPECT_EQ(gameState.moveCount, 0);
    EXPECT_EQ(rowBytes(5).substr(60), "０分０秒経過"_sj);
    EXPECT_EQ(rowBytes(3).substr(60), "移動回数０"_sj);
}

TEST(PlayLoop, ACtrlNeverLetGoEndsTheRunInsteadOfHangingIt) {
    // The key after it can never be typed: the game only clicks.
    Script script;
    script.state(Ctrl).key(cellKey(0, 1));
    Result run = headless::play({"1"}, script, {.record = false});
    EXPECT_EQ(run.end, Result::End::ScriptRanOut);
    EXPECT_TRUE(run.tones.empty());
}
