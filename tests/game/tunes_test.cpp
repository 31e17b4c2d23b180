// SPDX-License-Identifier: MIT
// The tunes as the game plays them on the beeper: every note, its length,
// the silence that ends each tune, and the error alarm that throws away the
// keys typed while it sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Key;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// Made by expectedTune, so each of these ends with its silence and equals one whole entry of
// tunesHeard.
const std::string click = expectedTune({{6000, 10}});
const std::string confirm = expectedTune({{1750, 80}, {1400, 180}});
const std::string single = expectedTune({{2300, 100}});
const std::string doubleTone = expectedTune({{2300, 70}, {2600, 70}});
// Forty pairs of 2 ms notes make 80 notes and 160 ms, the figures the alarm tests below count on.
const std::string alarmTune = expectedTune({{750, 2}, {1000, 2}}, 40);
const std::string panic = expectedTune({{880, 25}, {1550, 25}, {1760, 25}}, 5);
const std::string farewell = expectedTune({{712, 80}, {950, 80}, {1425, 80}, {1900, 80}});

// Every even frequency from 500 to 1500 Hz for 2 ms, then the silence.
std::string sweep() {
    std::string out;
    // From 500 to 1500 in steps of 2, both ends included, makes 501 notes.
    for (unsigned hz = 500; hz <= 1500; hz += 2) {
        // expectedTune closes each step with a silence, but the sweep has only one, at its end.
        // Cutting after the first blank keeps the note and its separator, so "500/2 2000/0 -"
        // leaves "500/2 ".
        std::string step = expectedTune({{hz, 2}});
        out += step.substr(0, step.find(' ') + 1);
    }
    // With no steps this adds only the closing note and the silence.
    return out + expectedTune({});
}

// One run of the game: its arguments, the keys pressed and all that is heard. An empty key list is
// for tunes that sound at the start by themselves.
struct TuneCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Key> keys;
    std::vector<std::string> tunes;  // every tune of the run, in order
};

// GoogleTest calls this to show the parameter, so a failure gives the case's name and not the
// bytes of the struct.
void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.name; }

class GameTunes : public testing::TestWithParam<TuneCase> {};

}  // namespace

TEST_P(GameTunes, PlaysEachTuneWholeThenSilence) {
    const TuneCase& c = GetParam();
    Script script;
    for (Key k : c.keys) script.key(k);
    script.stop();
    Result run = headless::play(c.arguments, script);
    // A run may stop at the script's end or leave earlier through the quit dialog, so only running
    // out of script is ruled out.
    ASSERT_NE(run.end, Result::End::ScriptRanOut);
    // The whole list is compared, so an extra tune fails the case just as a missing one does.
    EXPECT_EQ(tunesHeard(run), c.tunes);
    // Has to stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(run.tones.empty());
    EXPECT_FALSE(run.tones.back().sounding) << "the beeper is left off";
}

// The names become part of the test names, so they must be unique and hold no blanks or signs. A
// slide starts at 1200 Hz and its second note tells the direction: 1345 right, 1070 left, 800
// down, 1600 up. Picking a piece with its cell key adds no tune.
INSTANTIATE_TEST_SUITE_P(Game, GameTunes, testing::Values(
    TuneCase {"ReturnStartsPlay", {}, {keys::Return}, {click, confirm}},
    TuneCase {"StartOnNotebookF5", {"1", "/F5"}, {}, {click, single}},
    TuneCase {"StartOnNotebookF6", {"1", "/F6"}, {}, {click, doubleTone}},
    TuneCase {"SlideRight", {"1"}, {keys::pad('0'), keys::Right}, {click, expectedTune({{1200, 30}, {1345, 30}})}},
    TuneCase {"SlideLeft", {"1"}, {keys::Return, keys::Left}, {click, expectedTune({{1200, 30}, {1070, 30}})}},
    TuneCase {"SlideDown", {"1"}, {keys::pad('2'), keys::Down}, {click, expectedTune({{1200, 30}, {800, 30}})}},
    TuneCase {"SlideUp", {"1"}, {keys::pad('2'), keys::Down, keys::Up},
              {click, expectedTune({{1200, 30}, {800, 30}}), expectedTune({{1200, 30}, {1600, 30}})}},
    TuneCase {"RefusedKey", {"1"}, {keys::function(1)}, {click, alarmTune}},
    TuneCase {"QuitDialogAnsweredGoOn", {"1"}, {keys::Esc, keys::Space}, {click, sweep(), single}},
    TuneCase {"QuitDialogAnsweredEnd", {"1"}, {keys::Esc, keys::Return}, {click, sweep(), farewell}},
    TuneCase {"PanicScreenInAndOut", {"1"}, {keys::Tab, keys::Tab}, {click, panic, confirm}}),
    [](const testing::TestParamInfo<TuneCase>& info) { return std::string(info.param.name); });

TEST(Sweep, FiveHundredAndOneStepsOfTwoMillisecondsEach) {
    Result run = headless::play({"1"}, Script().key(keys::Esc).stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    std::vector<headless::Note> notes = run.notes();
    // Looks for the sweep's first pitch in order to skip the click that comes before it.
    auto first = std::find_if(notes.begin(), notes.end(), [](const headless::Note& n) {
        return n.sounding && n.counter == pc98::beeperCounter(500);
    });
    // 501 steps, the closing note and the silence make 503 entries, and the checks below index up
    // to 502. If the pitch was not found the difference is 0 and the test ends here.
    ASSERT_GE(notes.end() - first, 503);
    std::uint64_t lengthUs = 0;
    for (int i = 0; i < 501; ++i) {
        const headless::Note& n = first[i];
        ASSERT_TRUE(n.sounding);
        // Compares counters, not rounded pitches, so a step has to match exactly; step 250, for
        // example, is 1000 Hz.
        EXPECT_EQ(n.counter, pc98::beeperCounter(500 + 2 * i)) << "step " << i;
        lengthUs += n.durationUs;
    }
    EXPECT_EQ(first[500].counter, pc98::beeperCounter(1500));
    // 501 steps of 2000 us each, with no tolerance.
    EXPECT_EQ(lengthUs, 1'002'000u) << "nothing is added per step";
    // Then the silence: 2000 Hz for no time at all, and off.
    EXPECT_EQ(first[501].counter, pc98::beeperCounter(2000));
    EXPECT_EQ(first[501].durationUs, 0u);
    EXPECT_FALSE(first[502].sounding);
}

TEST(ErrorAlarm, EightyStepsInOneHundredSixtyMilliseconds) {
    Result run = headless::play({"1"}, Script().key(keys::function(1)).stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    std::vector<headless::Note> notes = run.notes();
    auto first = std::find_if(notes.begin(), notes.end(), [](const headless::Note& n) {
        return n.sounding && n.counter == pc98::beeperCounter(750);
    });
    // 80 alarm notes, then the closing note at index 80 and the silence at 81.
    ASSERT_GE(notes.end() - first, 82);
    std::uint64_t lengthUs = 0;
    for (int i = 0; i < 80; ++i) {
        // Even steps have the low pitch and odd steps the high one.
        EXPECT_EQ(first[i].counter, pc98::beeperCounter(i % 2 == 0 ? 750 : 1000)) << "step " << i;
        lengthUs += first[i].durationUs;
    }
    EXPECT_EQ(lengthUs, 160'000u);
    EXPECT_FALSE(first[81].sounding);
}

TEST(ErrorAlarm, KeysTypedDuringTheAlarmAreThrownAwayAndTheNextIsRead) {
    Script script;
    script.at(3000).key(keys::function(1));
    // Three cell keys and a slide while the alarm sounds (3000 to 3160 ms).
    script.at(3040).key(keys::pad('7'));
    script.at(3080).key(keys::pad('9'));
    script.at(3120).key(keys::Down);
    // The first key after the alarm names cell 10, so that selection shows this key was read.
    script.key(keys::pad('5')).stop();
    Result run = headless::play({"1"}, script, withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    // The blank is the alarm's own word. A name spoken for either of the first two cell keys would
    // appear between it and the last word.
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", " ", "ｺｿﾞｰ"}));
    EXPECT_EQ(gameState.selection.anchorCell, 10);
    // A Down that got through could have moved a piece or raised a second alarm; the count here
    // and the tune list below rule out both.
    EXPECT_EQ(gameState.moveCount, 0);
    EXPECT_EQ(tunesHeard(run), (std::vector<std::string> {click, alarmTune}));
}
