// SPDX-License-Identifier: MIT
// The clock on row 5: minutes and seconds in full-width digits, redrawn when
// the elapsed second changes, reckoned in 16 bits, and never stopped by the
// quit dialog or the panic screen; SHIFT with SPACE reports it on row 25.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// Row 5 from column 61 to the end, trailing blanks trimmed.
std::string clockText() {
    std::string text = textAt(61, 5, 20);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct ClockCase {
    std::uint64_t idleMs;  // from the start of the run
    const char* shows;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.idleMs << " ms"; }

class ClockInPlay : public testing::TestWithParam<ClockCase> {};

}  // namespace

// The whole rest of row 5 is compared, so what is left of a longer text shown
// a second before (０分５９秒経過 before １分０秒経過) would show.
TEST_P(ClockInPlay, ShowsTheElapsedTime) {
    const ClockCase& c = GetParam();
    Result run = headless::play({"1"}, Script().idle(c.idleMs).stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(clockText(), c.shows);
}

INSTANTIATE_TEST_SUITE_P(Times, ClockInPlay, testing::Values(
    ClockCase {500, ""},  // the first game's clock is first drawn after one second
    ClockCase {1500, "０分１秒経過"},
    ClockCase {59500, "０分５９秒経過"},
    ClockCase {60500, "１分０秒経過"},
    ClockCase {125500, "２分５秒経過"},
    ClockCase {3600500, "６０分０秒経過"}),
    [](const testing::TestParamInfo<ClockCase>& info) { return "After" + std::to_string(info.param.idleMs) + "ms"; });

// The seconds counter of the machine's clock wraps; the low 16 bits of the
// two readings still give the elapsed time.
TEST(Clock, ElapsedTimeSurvivesTheWrapOfTheLow16Bits) {
    headless::Options options;
    options.startSeconds = 65536 - 30;
    Result run = headless::play({"1"}, Script().idle(60500).stop(), options);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(clockText(), "１分０秒経過");
}

// From 32,768 s on the elapsed time reads negative in 16 bits; its digits
// are shown without the sign.  The hours go by behind the panic page, which
// waits without polling.
TEST(Clock, From32768SecondsTheDigitsOfTheNegativeCountAreShown) {
    Script script;
    script.key(keys::Tab).idle(32'768'000).key(keys::Tab).stop();
    Result run = headless::play({"1"}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(clockText(), "５４６分８秒経過");

    script = Script();
    script.key(keys::Tab).idle(32'768'000).key(keys::Tab).idle(1500).stop();  // a second on, whatever the poll's step
    run = headless::play({"1"}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(clockText(), "５４６分７秒経過");
}

TEST(Clock, ShiftSpaceReportsTheTimeOnRow25AndSaysNothing) {
    Script script;
    script.idle(65500).state(pc98::StateShift).key(keys::Space).state(0).stop();

    Result spoken = headless::play({"1"}, script, withSpeechDriver());
    ASSERT_EQ(spoken.end, Result::End::Stopped);
    EXPECT_EQ(rowBytes(25), "  １分５秒経過"_sj);
    EXPECT_EQ(spokenWords(spoken), std::vector<std::string> {"ﾌﾟﾚｲ"});

    Result hidden = headless::play({"1"}, script);
    ASSERT_EQ(hidden.end, Result::End::Stopped);
    EXPECT_EQ(rowBytes(25), "  １分５秒経過"_sj);
    EXPECT_EQ(takeHiddenTexts(), std::vector<std::string> {" ﾌﾟﾚｲ"});
}

namespace {

struct PauseCase {
    const char* name;
    std::vector<headless::Key> open;   // typed after 10 s of play
    std::vector<headless::Key> close;  // typed 30 s after
    const char* shows;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class ClockKeepsRunning : public testing::TestWithParam<PauseCase> {};

}  // namespace

// 10 s of play, 30 s in a dialog or behind the decoy page (the tunes on the
// way in included), and the tunes on the way out (half a second for the quit
// dialog, a quarter for the panic screen).
TEST_P(ClockKeepsRunning, TimeSpentAwayFromPlayCounts) {
    const PauseCase& c = GetParam();
    Script script;
    script.idle(10000);
    for (headless::Key k : c.open) script.key(k);
    script.idle(30000);
    for (headless::Key k : c.close) script.key(k);
    script.stop();
    Result run = headless::play({"1"}, script);
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(clockText(), c.shows);
}

INSTANTIATE_TEST_SUITE_P(Pauses, ClockKeepsRunning, testing::Values(
    PauseCase {"QuitDialog", {keys::Esc}, {keys::Space}, "０分４０秒経過"},
    PauseCase {"PanicScreen", {keys::Tab}, {keys::Tab}, "０分４０秒経過"}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });
