// SPDX-License-Identifier: MIT
// The quit dialog's answer "ゾモラキ 継続" stands on row 25 for 400 ms before
// the single tone tells the player the game goes on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

TEST(QuitDialog, TheAnswerStandsFourHundredMillisecondsBeforeTheTone) {
    bool shown = false;
    headless::Options options;
    options.onPresent = [&] {
        if (rowBytes(25) == "  ゾモラキ 継続"_sj) shown = true;
    };
    // SPACE is in the key buffer when the question comes, so the answer
    // follows the end of the sweep with no time between.
    Script script;
    script.key(keys::Esc).key(keys::Space).idle(2000).stop();
    Result run = headless::play({"1"}, script, options);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_TRUE(shown);
    const std::vector<headless::ToneEvent>& tones = run.tones;
    std::size_t i = 0;
    while (i < tones.size() && tones[i].counter != pc98::beeperCounter(1500)) ++i;  // the sweep's top
    while (i < tones.size() && tones[i].sounding) ++i;                              // its end
    ASSERT_LT(i + 1, tones.size()) << "no tone after the sweep";
    const headless::ToneEvent& sweepEnd = tones[i];
    const headless::ToneEvent& single = tones[i + 1];
    EXPECT_TRUE(single.sounding);
    EXPECT_EQ(single.counter, pc98::beeperCounter(2300));
    EXPECT_EQ(single.atUs - sweepEnd.atUs, 400000u);
}
