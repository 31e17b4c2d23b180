// SPDX-License-Identifier: MIT
// build/zomo through SDL's disk driver, in a real terminal (tmux): every tune
// of a short session, measured in the recorded samples.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc98/beeper.h"
#include "platform/pc98/tests/audio_measure.h"
#include "tests/support/tmux_game.h"

namespace {

double heard(unsigned hz) { return pc98::beeperSoundingHz(pc98::beeperCounter(hz)); }

TEST(ZomoSound, EveryTuneOfASessionLastsItsLengthToTheSample) {
    std::string raw = testing::TempDir() + "zomo_session_" + std::to_string(getpid()) + ".raw";
    {
        gametest::TmuxGame game(ZOMO_PROGRAM,
                                {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}, {"ZOMO_SPEECH", "off"}});
        ASSERT_TRUE(game.waitForScreen("チャレンジコース")) << game.screen();
        gametest::settle(300);
        game.press("a");  // means nothing in course selection: the error alarm
        ASSERT_TRUE(game.waitForScreen("ＥＲＲＯＲ")) << game.screen();
        gametest::settle(600);
        game.press("Enter");  // plays course 1: the confirm tune
        ASSERT_TRUE(game.waitForScreen("ＰＬＡＹ")) << game.screen();
        gametest::settle(300);
        game.press("Escape");  // the quit dialog: the sweep, then the question
        ASSERT_TRUE(game.waitForScreen("終了してもよろしいですか")) << game.screen();
        gametest::settle(300);
        game.press("Enter");  // yes: the farewell tune, then the end
        EXPECT_EQ(game.waitForExit(), 1);
    }
    std::vector<std::int16_t> s = audiotest::readRaw(raw);
    std::remove(raw.c_str());
    std::vector<audiotest::Segment> tunes = audiotest::soundSegments(s);
    ASSERT_EQ(tunes.size(), 5u) << "click, alarm, confirm, sweep, farewell; silence between";

    // The click of the course drawn at start.
    EXPECT_EQ(tunes[0].length, 480u);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[0].start, 480), heard(6000), heard(6000) * 0.01);

    // The error alarm: 80 steps of 2 ms, 750 and 1000 Hz in turn.
    EXPECT_EQ(tunes[1].length, 7680u);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[1].start, 7680), (heard(750) + heard(1000)) / 2, 3.0);

    // Confirm: 80 ms of 1750 Hz, then 180 ms of 1400 Hz.
    EXPECT_EQ(tunes[2].length, 12480u);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[2].start, 3840), heard(1750), 2.0);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[2].start + 3840, 8640), heard(1400), 2.0);

    // The sweep: 501 steps of 2 ms from 500 to 1500 Hz, 1002 ms in all.
    EXPECT_EQ(tunes[3].length, 48096u);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[3].start, 48096), 1000.0, 2.0);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[3].start, 480), 504.0, 5.0);
    EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[3].start + 48096 - 480, 480), 1496.0, 10.0);

    // Farewell: four notes of 80 ms, heard whole before the program ends.
    EXPECT_EQ(tunes[4].length, 15360u);
    unsigned notes[] = {712, 950, 1425, 1900};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(audiotest::crossingFrequency(s, tunes[4].start + i * 3840 + 48, 3840 - 96), heard(notes[i]),
                    heard(notes[i]) * 0.003)
            << notes[i] << " Hz";
    }
}

}  // namespace
