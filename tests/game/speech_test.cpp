// SPDX-License-Identifier: MIT
// Speech: with a driver every word is handed to it and nothing is written on
// row 2; without one the game's hidden words pass through the console on
// row 2 in black and are erased at once.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

headless::Options driver(bool present) {
    headless::Options options;
    options.speechPresent = present;
    return options;
}

// Row 2 holds nothing, visible or secret.
void expectRowTwoBlank() {
    EXPECT_EQ(rowText(2), "");
    for (int column = 1; column <= pc98::Columns; ++column) {
        EXPECT_FALSE(secretAt(column, 2)) << "column " << column;
    }
}

// Course 1: one word of every kind the game says in play.
Script everyKindOfWord() {
    Script script;
    script
        .key(keys::pad('2'))     // the apprentice on cell 14: ｺｿﾞｰ
        .key(keys::Down)         // a slide: ｲﾄﾞｰ
        .key(keys::Space)        // the count: 1ｶｲ
        .key(keys::pad('.'))     // empty cell 19: ｱｷ
        .key(keys::main('s'))    // names nothing: a blank
        .key(keys::function(1))  // refused: the alarm's blank
        .key(keys::main('n'))    // the layout: ﾉｰﾄｲﾁ, spoken only
        .stop();
    return script;
}

}  // namespace

TEST(Speech, WithTheDriverEveryWordReachesItInOrderAndNothingIsWritten) {
    Result run = headless::play({"1"}, everyKindOfWord(), driver(true));
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", "ｺｿﾞｰ", "ｲﾄﾞｰ", "1ｶｲ", "ｱｷ", " ", " ", "ﾉｰﾄｲﾁ"}));
    EXPECT_EQ(takeHiddenTexts(), std::vector<std::string> {});
    expectRowTwoBlank();
    EXPECT_EQ(gameState.speechState, SpeechPresent);
}

TEST(Speech, WithoutTheDriverTheHiddenWordsPassThroughRowTwo) {
    Result run = headless::play({"1"}, everyKindOfWord(), driver(false));
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_TRUE(run.words.empty()) << "no word goes to a driver that is not there";
    // Play, names and slides carry a leading blank, the count none; the
    // blanks and the layout word have no hidden form.
    EXPECT_EQ(takeHiddenTexts(), (std::vector<std::string> {" ﾌﾟﾚｲ", " ｺｿﾞｰ", " ｲﾄﾞｰ", "1ｶｲ", " ｱｷ"}));
    expectRowTwoBlank();
    EXPECT_EQ(gameState.speechState, SpeechAbsent);
}

namespace {

class PieceNames : public testing::TestWithParam<bool> {};

}  // namespace

// Course 5 holds every kind of piece; the hidden name is the spoken one with
// a blank in front.
TEST_P(PieceNames, EveryNameSpokenOrHidden) {
    const bool present = GetParam();
    Script script;
    script
        .keys({keys::HomeClr, keys::Help, keys::pad('/'), keys::pad('4'), keys::pad('5'), keys::pad('+'),
               keys::pad('2'), keys::pad(','), keys::pad('6')})
        .stop();
    Result run = headless::play({"5"}, script, driver(present));
    ASSERT_EQ(run.end, Result::End::Stopped);
    const std::vector<std::string> names {"ﾁﾁ", "ﾑｽﾒ", "ﾊﾊ", "ｹﾞｼﾞｮ", "ﾊﾞﾝﾄｰ", "ｹﾞﾅﾝ", "ｺｿﾞｰ", "ｱｷ", "ﾊﾞﾝﾄｰ"};
    std::vector<std::string> spoken = spokenWords(run);
    std::vector<std::string> hidden = takeHiddenTexts();
    if (present) {
        ASSERT_FALSE(spoken.empty());
        EXPECT_EQ(std::vector(spoken.begin() + 1, spoken.end()), names);
        EXPECT_EQ(hidden, std::vector<std::string> {});
    } else {
        EXPECT_TRUE(spoken.empty());
        ASSERT_FALSE(hidden.empty());
        std::vector<std::string> blanked;
        for (const std::string& n : names) blanked.push_back(" " + n);
        EXPECT_EQ(std::vector(hidden.begin() + 1, hidden.end()), blanked);
    }
    expectRowTwoBlank();
}

INSTANTIATE_TEST_SUITE_P(Driver, PieceNames, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Present" : "Absent");
                         });

namespace {

struct CountCase {
    int slides;
    const char* word;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.slides << " slides"; }

class MoveCountWord : public testing::TestWithParam<CountCase> {};

}  // namespace

// SPACE says the count in decimal with ｶｲ, with no blank in front in either
// form.
TEST_P(MoveCountWord, SpokenAndHiddenAlike) {
    const CountCase& c = GetParam();
    Script script;
    if (c.slides > 0) script.key(keys::pad('2'));  // the apprentice above the empty cell 18
    for (int i = 0; i < c.slides; ++i) script.key(i % 2 == 0 ? keys::Down : keys::Up);
    script.key(keys::Space).stop();

    Result spoken = headless::play({"1"}, script, driver(true));
    ASSERT_EQ(spoken.end, Result::End::Stopped);
    ASSERT_EQ(gameState.moveCount, c.slides);
    ASSERT_FALSE(spoken.words.empty());
    EXPECT_EQ(utf8(spoken.words.back()), c.word);

    Result hidden = headless::play({"1"}, script, driver(false));
    ASSERT_EQ(hidden.end, Result::End::Stopped);
    std::vector<std::string> texts = takeHiddenTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.word);
    expectRowTwoBlank();
}

INSTANTIATE_TEST_SUITE_P(Counts, MoveCountWord, testing::Values(CountCase {0, "0ｶｲ"}, CountCase {125, "125ｶｲ"}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return "After" + std::to_string(info.param.slides);
                         });

// An empty cell is announced with a click before its name, and the hidden
// name clicks once more.
TEST(Speech, EmptyCellClicksOnceWithTheDriverAndTwiceWithout) {
    const std::string click = expectedTune({{6000, 10}});
    Script script;
    script.key(keys::pad('.')).stop();
    Result withDriver = headless::play({"1"}, script, driver(true));
    EXPECT_EQ(tunesHeard(withDriver), (std::vector<std::string> {click, click}));  // the course, the cell
    Result without = headless::play({"1"}, script, driver(false));
    EXPECT_EQ(tunesHeard(without), (std::vector<std::string> {click, click, click}));
}
