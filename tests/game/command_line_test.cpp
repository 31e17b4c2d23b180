// SPDX-License-Identifier: MIT
// The command line: a course number in argument 1, layout switches anywhere.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"
#include "tests/support/case_names.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

struct StartCase {
    std::vector<std::string> arguments;
    bool playing;  // false: course selection with course 1
    int course;
    int layout;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "args:";
    for (const std::string& a : c.arguments) *os << " [" << a << "]";
}

class StartUp : public testing::TestWithParam<StartCase> {};

const std::string prompt = " テンキーかＦキーの１から５で、チャレンジコースを選ぶことができます。 終了＝ESC"_sj;

}  // namespace

TEST_P(StartUp, ChoosesCourseAndLayout) {
    const StartCase& c = GetParam();
    Result run = headless::play(c.arguments, Script().stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    EXPECT_EQ(gameState.course, c.course);
    EXPECT_EQ(gameState.keyLayout, c.layout);
    std::string row25 = rowBytes(25);
    if (!c.playing) {
        EXPECT_EQ(row25, prompt);
        return;
    }
    const char* notes[] = {"", "    ノートパソコン用１  左上角＝Ｆ５"_sj, "    ノートパソコン用２  左上角＝Ｆ６"_sj};
    EXPECT_EQ(row25, std::string("  ＰＬＡＹ"_sj) + notes[c.layout]);
    // The note is red behind the white word.
    if (c.layout != 0) {
        EXPECT_EQ(colourAt(9, 25), 7);
        EXPECT_EQ(colourAt(15, 25), 2);
    }
    // No start tune from the command line: the course's click, then the
    // layout's tune.
    std::string click = expectedTune({{6000, 10}});
    std::string layoutTune[] = {"", " " + expectedTune({{2300, 100}}), " " + expectedTune({{2300, 70}, {2600, 70}})};
    EXPECT_EQ(tuneLog(run), click + layoutTune[c.layout]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, StartUp,
    testing::Values(
        StartCase {{}, false, 1, 0},
        StartCase {{"3"}, true, 3, 0},
        StartCase {{"3", "/f6"}, true, 3, 2},
        StartCase {{"/F5"}, false, 1, 1},
        StartCase {{"/F6", "4"}, false, 1, 2},  // argument 1 is the switch; the 4 is passed over
        StartCase {{"0"}, false, 1, 0},
        StartCase {{"6"}, false, 1, 0},
        StartCase {{"-2"}, false, 1, 0},
        StartCase {{"x"}, false, 1, 0},
        StartCase {{"2x"}, true, 2, 0},
        StartCase {{" +5"}, true, 5, 0},
        StartCase {{"65539"}, false, 1, 0},  // too large for any course, not course 3
        StartCase {{"1", "/f"}, true, 1, 1},
        StartCase {{"1", "/F7"}, true, 1, 2},
        StartCase {{"1", "/Fa"}, true, 1, 2},
        StartCase {{"1", "/FF"}, true, 1, 2},
        StartCase {{"1", "/F\x80"}, true, 1, 1},
        StartCase {{"1", "/F6", "/F5"}, true, 1, 1},
        StartCase {{"1", "/G6"}, true, 1, 0},
        StartCase {{"1", "F6"}, true, 1, 0}),
    [](const testing::TestParamInfo<StartCase>& info) { return gametest::argumentsName(info.param.arguments); });
// clang-format on

TEST(ShutDown, QuittingGivesEverythingBackAndExitsWithOne) {
    // The user has a set of their own: F1 types a command line, HELP a word.
    pc98::Keyboard fresh;
    const std::uint8_t f1[] = {0xFE, ' ', 'D', 'I', 'R', ' ', 'd', 'i', 'r', '\r', 0};
    const std::uint8_t help[] = {'h', 'e', 'l', 'p', 0};
    fresh.setDefinition(1, f1);
    fresh.setDefinition(30, help);
    headless::Options options;
    options.beforeStart = [&] {
        machine::keyboard().setDefinition(1, f1);
        machine::keyboard().setDefinition(30, help);
    };
    Result run = headless::play({"2"}, Script().key(keys::Esc).key(keys::Return), options);
    ASSERT_EQ(run.end, Result::End::Exited);
    EXPECT_EQ(run.exitCode, 1);
    // The user's function keys, the function-key row and the cursor are back,
    // the screen is clear.
    for (int key = 1; key <= pc98::FunctionKeys; ++key) {
        std::uint8_t now[pc98::DefinitionBytes], before[pc98::DefinitionBytes];
        machine::keyboard().getDefinition(key, now);
        fresh.getDefinition(key, before);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(now), sizeof now),
                  std::string(reinterpret_cast<char*>(before), sizeof before))
            << "key " << key;
    }
    EXPECT_TRUE(machine::console().functionRowShown());
    EXPECT_TRUE(machine::console().cursorShown());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowBytes(row), "") << "row " << row;
    // The farewell tune is the last thing heard.
    std::string log = tuneLog(run);
    std::string farewell = expectedTune({{712, 80}, {950, 80}, {1425, 80}, {1900, 80}});
    EXPECT_EQ(log.substr(log.size() - farewell.size()), farewell);
}

TEST(ShutDown, FarewellWordStandsWhereEachWayOutPutsIt) {
    // Seen on screen while the farewell tune sounds: from column 66 after the
    // quit dialog, from column 1 after a declined replay.
    const std::string farewell = "      終了 "_sj;
    int column = 0;
    headless::Options options;
    options.onPresent = [&] {
        for (int c = 1; c <= 70 && column == 0; ++c) {
            if (bytesAt(c, 25, 11) == farewell) column = c;
        }
    };
    Result quit = headless::play({"2"}, Script().key(keys::Esc).key(keys::Return), options);
    EXPECT_EQ(quit.exitCode, 1);
    EXPECT_EQ(column, 66);

    column = 0;
    Script win;
    appendMoves(win, solver::solveCourse(1).moves, 0);
    win.key(keys::Space);
    Result declined = headless::play({"1"}, win, options);
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_EQ(column, 1);
}
