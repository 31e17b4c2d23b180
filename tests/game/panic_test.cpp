// SPDX-License-Identifier: MIT
// The panic screen: TAB hides the game behind a decoy page, every other key
// there only beeps, and a second TAB brings the game back as it was.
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

struct Screen {
    std::vector<pc98::Cell> cells;
    int column;
    int row;
};

Screen screenNow() {
    const pc98::TextConsole& console = machine::console();
    return {std::vector(console.cells(), console.cells() + pc98::Columns * pc98::Rows), console.column(),
            console.row()};
}

// The cells that differ, as "column,row" for the failure message.
std::string differences(const Screen& a, const Screen& b) {
    std::string out;
    for (int i = 0; i < pc98::Columns * pc98::Rows; ++i) {
        if (!(a.cells[i] == b.cells[i])) {
            out += " " + std::to_string(i % pc98::Columns + 1) + "," + std::to_string(i / pc98::Columns + 1);
        }
    }
    return out;
}

std::string clockText() {
    std::string text = textAt(61, 5, 20);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

const std::string click = expectedTune({{6000, 10}});
const std::string panicTune = expectedTune({{880, 25}, {1550, 25}, {1760, 25}}, 5);
const std::string confirm = expectedTune({{1750, 80}, {1400, 180}});

// A game with something to lose: a piece picked and slid (coloured frames),
// the move count at 1, the clock at one second.
Script gameInProgress() {
    Script script;
    script.key(keys::pad('2')).key(keys::Down).idle(1100);
    return script;
}

}  // namespace

TEST(Panic, SecondTabGivesTheScreenBackCellForCell) {
    Result before = headless::play({"1"}, gameInProgress().stop());
    ASSERT_EQ(before.end, Result::End::Stopped);
    const Screen expected = screenNow();
    ASSERT_EQ(clockText(), "０分１秒経過");

    Result after = headless::play({"1"}, gameInProgress().key(keys::Tab).key(keys::Tab).stop());
    ASSERT_EQ(after.end, Result::End::Stopped);
    const Screen restored = screenNow();
    EXPECT_EQ(differences(expected, restored), "");
    EXPECT_EQ(restored.column, expected.column);
    EXPECT_EQ(restored.row, expected.row);
    EXPECT_FALSE(machine::console().cursorShown());
    EXPECT_EQ(gameState.moveCount, 1);
    EXPECT_EQ(gameState.selection.anchorCell, 18);
}

TEST(Panic, DecoyPageFillsTheScreenWithoutScrolling) {
    Result run = headless::play({"1"}, Script().key(keys::Tab).stop(), withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    // The title stands on row 1 behind 34 blanks: nothing scrolled away.
    EXPECT_EQ(textAt(1, 1, 34), std::string(34, ' '));
    EXPECT_NE(textAt(35, 1, 1), " ");
    EXPECT_EQ(rowText(2), "") << "RETURN and ESC erase row 2";
    EXPECT_NE(rowText(25), "") << "the page's last line ends on row 25";
    for (int row = 1; row <= pc98::Rows; ++row) {
        for (int column = 1; column <= pc98::Columns; ++column) {
            ASSERT_EQ(colourAt(column, row), 7) << column << "," << row;
            ASSERT_FALSE(reversedAt(column, row)) << column << "," << row;
        }
    }
    EXPECT_EQ(machine::console().column(), 1);
    EXPECT_EQ(machine::console().row(), 1);
    EXPECT_EQ(takeHiddenTexts(), std::vector<std::string> {" ﾊﾟﾆｯｸ"});
    EXPECT_EQ(tunesHeard(run), (std::vector<std::string> {click, panicTune}));
}

TEST(Panic, WayOutIsWrittenHiddenAndNothingIsSpoken) {
    Result run = headless::play({"1"}, Script().keys({keys::Tab, keys::Return, keys::Tab}).stop(), withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(takeHiddenTexts(),
              (std::vector<std::string> {" ﾊﾟﾆｯｸ", "ｹﾞﾝｻﾞｲﾊﾟﾆｯｸｶﾞﾒﾝﾃﾞｽ ｺｺｶﾗﾇｹﾃﾞﾙﾆﾜ ﾓｰｲﾁﾄﾞﾀﾌﾞｷｰｦｵｼﾃｸﾀﾞｻｲ", " ｵｰｹｰ"}));
    EXPECT_EQ(spokenWords(run), std::vector<std::string> {"ﾌﾟﾚｲ"});
    EXPECT_EQ(rowText(2), "");
}

namespace {

struct DecoyKeyCase {
    const char* name;
    Key key;
    unsigned first;  // Hz asked for, 100 ms each
    unsigned second;
    bool notice;  // the hidden way-out notice is written
};

void PrintTo(const DecoyKeyCase& c, std::ostream* os) { *os << c.name; }

class DecoyKeys : public testing::TestWithParam<DecoyKeyCase> {};

}  // namespace

TEST_P(DecoyKeys, KeyBeepsAndLeavesThePageAsItWas) {
    const DecoyKeyCase& c = GetParam();
    Result page = headless::play({"1"}, Script().key(keys::Tab).stop(), withSpeechDriver());
    ASSERT_EQ(page.end, Result::End::Stopped);
    const Screen expected = screenNow();

    Result run = headless::play({"1"}, Script().key(keys::Tab).key(c.key).stop(), withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    const Screen now = screenNow();
    EXPECT_EQ(differences(expected, now), "");
    EXPECT_EQ(now.column, 1);
    EXPECT_EQ(now.row, 1);
    EXPECT_EQ(tunesHeard(run),
              (std::vector<std::string> {click, panicTune, expectedTune({{c.first, 100}, {c.second, 100}})}));
    std::vector<std::string> hidden = takeHiddenTexts();
    EXPECT_EQ(hidden.size(), c.notice ? 2u : 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, DecoyKeys, testing::Values(
    DecoyKeyCase {"Return", keys::Return, 650, 975, true},
    DecoyKeyCase {"Esc", keys::Esc, 27 * 50, 27 * 75, true},
    DecoyKeyCase {"LetterA", keys::main('a'), 97 * 50, 97 * 75, false},
    DecoyKeyCase {"CodeZero", Key {0x35, 0}, 0, 0, false}),
    [](const testing::TestParamInfo<DecoyKeyCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Panic, CodeZeroAsksForTheBeepersLowestTone) {
    Result run = headless::play({"1"}, Script().key(keys::Tab).key(Key {0x35, 0}).stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    std::vector<headless::Note> notes = run.notes();
    ASSERT_GE(notes.size(), 4u);
    // The last four changes: the two notes, then the silence.
    const headless::Note* last = &notes[notes.size() - 4];
    EXPECT_EQ(last[0].counter, pc98::LowestToneCounter);
    EXPECT_EQ(last[1].counter, pc98::LowestToneCounter);
    EXPECT_EQ(last[0].durationUs, 100'000u);
    EXPECT_EQ(last[1].durationUs, 100'000u);
}

// Keys typed while the page's tune plays wait their turn: a TAB among them
// ends the episode, and what follows goes to the game.
TEST(Panic, KeysTypedAheadAreTakenOneAtATime) {
    Script script;
    script.at(2000).key(keys::Tab);
    script.at(2100).key(keys::main('a'));
    script.at(2150).key(keys::Tab);
    script.at(2200).key(keys::pad('5'));
    script.stop();
    Result run = headless::play({"1"}, script, withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(tunesHeard(run),
              (std::vector<std::string> {click, panicTune, expectedTune({{97 * 50, 100}, {97 * 75, 100}}), confirm}));
    EXPECT_EQ(gameState.selection.anchorCell, 10);
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", "ｺｿﾞｰ"}));
}

// Half a minute behind the page: the restored screen shows the clock as it
// stood on entry until the next poll of the play loop redraws it.
TEST(Panic, ClockIsRedrawnWithTheTimeSpentBehindThePage) {
    std::vector<std::string> clocks;  // each change of the clock's place, at every picture shown
    headless::Options options;
    options.onPresent = [&clocks] {
        std::string now = clockText();
        if (clocks.empty() || clocks.back() != now) clocks.push_back(now);
    };
    Script script;
    script.idle(1200).key(keys::Tab).idle(30000).key(keys::Tab).stop();
    Result run = headless::play({"1"}, script, options);
    ASSERT_EQ(run.end, Result::End::Stopped);
    ASSERT_GE(clocks.size(), 4u);
    const std::vector<std::string> last(clocks.end() - 3, clocks.end());
    EXPECT_NE(last[0], "０分１秒経過") << "the decoy page stands there";
    EXPECT_EQ(last[1], "０分１秒経過");
    EXPECT_EQ(last[2], "０分３１秒経過");
}
