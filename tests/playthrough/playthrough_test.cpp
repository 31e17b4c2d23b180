// SPDX-License-Identifier: MIT
// Every course won from course selection with the solver's moves, in each
// key layout, however the layout was chosen; then RETURN and a second game,
// and a last key that ends the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "puzzle/board.h"
#include "support.h"
#include "tests/support/text.h"

using namespace zomotest;
namespace keys = headless::keys;

namespace {

const int fewestMoves[CourseCount] = {46, 48, 64, 80, 116};

using gametest::fullWidth;

// How the player came to the layout.
enum class Chosen { Default, BySwitch, ByNKey };

struct Way {
    int layout;
    Chosen chosen;
    const char* name;
};

const Way ways[] = {
    {LayoutDesktop, Chosen::Default, "Desktop"},
    {LayoutDesktop, Chosen::ByNKey, "DesktopByNKeyThreeTimes"},
    {LayoutNotebookF5, Chosen::BySwitch, "NotebookF5BySwitch"},
    {LayoutNotebookF5, Chosen::ByNKey, "NotebookF5ByNKey"},
    {LayoutNotebookF6, Chosen::BySwitch, "NotebookF6BySwitch"},
    {LayoutNotebookF6, Chosen::ByNKey, "NotebookF6ByNKey"},
};

// What the screen and the game showed while the game waited for a key.
struct Picture {
    std::string row3, row5, row23, row24, row25;
    std::string daughterName;  // where the daughter's name stands at anchor 14
    std::string exitRows;      // rows 20-23 over the exit, columns 33-48
    int moveCount, course, keyLayout, elapsedSeconds, restartFlag;
};

Picture takePicture() {
    Picture p;
    p.row3 = textAt(61, 3, 20);
    p.row5 = textAt(61, 5, 20);
    p.row23 = textAt(1, 23, 16);
    p.row24 = bytesAt(33, 24, 16);
    p.row25 = rowText(25);
    p.daughterName = textAt(39, 19, 4);
    for (int row = 20; row <= 23; ++row) p.exitRows += textAt(33, row, 16);
    p.moveCount = gameState.moveCount;
    p.course = gameState.course;
    p.keyLayout = gameState.keyLayout;
    p.elapsedSeconds = gameState.elapsedSeconds;
    p.restartFlag = gameState.restartFlag;
    return p;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool isWinPicture(const Picture& p) { return p.row25.find("再挑戦") != std::string::npos; }

// Picks the course in course selection and starts it.
void startCourse(headless::Script& script, int course) {
    script.key(keys::main(static_cast<char>('0' + course))).key(keys::Return);
}

void checkWinScreen(const Picture& p, int course, int layout) {
    SCOPED_TRACE("win screen of course " + std::to_string(course));
    int count = fewestMoves[course - 1];
    EXPECT_EQ(p.moveCount, count);
    EXPECT_EQ(p.course, course);
    EXPECT_EQ(p.keyLayout, layout);
    EXPECT_EQ(trimmed(p.row3), "移動回数" + fullWidth(count));
    EXPECT_EQ(p.row24, "▼▼▼▼▼▼▼▼"_sj);
    EXPECT_EQ(p.daughterName, " 娘 ");
    // The time of the game on row 23 is the clock's last reading on row 5.
    int s = p.elapsedSeconds;
    EXPECT_GT(s, 0);
    EXPECT_EQ(trimmed(p.row23), fullWidth(s / 60) + "分" + fullWidth(s % 60) + "秒");
    EXPECT_EQ(trimmed(p.row5), fullWidth(s / 60) + "分" + fullWidth(s % 60) + "秒経過");
    EXPECT_EQ(p.row25, " おめでとう。 移動回数" + fullWidth(count) + "でチャレンジ" + fullWidth(course) +
                           "をクリアできました。再挑戦 ？");
}

}  // namespace

class Playthrough : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Playthrough, WinsTheCourseThenPlaysAgainThenEnds) {
    int course = std::get<0>(GetParam());
    const Way& way = ways[std::get<1>(GetParam())];
    int second = course % CourseCount + 1;

    std::vector<std::string> arguments;
    if (way.chosen == Chosen::BySwitch) arguments.push_back(way.layout == LayoutNotebookF5 ? "/F5" : "/F6");
    headless::Script script;
    startCourse(script, course);
    if (way.chosen == Chosen::ByNKey) {
        // N steps desktop, F5, F6 and back to desktop.
        int presses = way.layout == LayoutDesktop ? 3 : way.layout;
        for (int i = 0; i < presses; ++i) script.key(keys::main('n'));
    }
    appendMoves(script, solver::solveCourse(course).moves, way.layout);
    script.key(keys::Return);
    // The layout stays through the replay.
    startCourse(script, second);
    appendMoves(script, solver::solveCourse(second).moves, way.layout);
    script.key(keys::Esc);

    std::vector<Picture> pictures;
    headless::Options options;
    options.onInputWait = [&pictures] {
        pictures.push_back(takePicture());
        return false;
    };
    headless::Result run = headless::play(arguments, script, options);

    ASSERT_EQ(run.end, headless::Result::End::Exited);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(machine::console().functionRowShown());
    EXPECT_TRUE(machine::console().cursorShown());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), "") << "row " << row;

    std::vector<std::size_t> wins;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (isWinPicture(pictures[i])) wins.push_back(i);
    }
    // One wait at each win screen, the key read of the replay question.
    ASSERT_EQ(wins.size(), 2u);
    checkWinScreen(pictures[wins[0]], course, way.layout);
    checkWinScreen(pictures[wins[1]], second, way.layout);

    // After RETURN: course selection with course 1, nothing left of the win.
    ASSERT_GT(pictures.size(), wins[0] + 1);
    const Picture& selection = pictures[wins[0] + 1];
    EXPECT_EQ(selection.moveCount, 0);
    EXPECT_EQ(selection.course, 1);
    EXPECT_EQ(selection.restartFlag, RestartNone);
    EXPECT_EQ(selection.row25.rfind(" テンキーかＦキーの１から５で", 0), 0u) << selection.row25;
    EXPECT_EQ(trimmed(selection.row3), "");
    EXPECT_EQ(trimmed(selection.row5), "");
    EXPECT_EQ(trimmed(selection.row24), "");
    EXPECT_EQ(trimmed(selection.row23), "");
    EXPECT_EQ(trimmed(selection.exitRows), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryCourseAndLayout, Playthrough,
    testing::Combine(testing::Range(1, CourseCount + 1), testing::Range(0, static_cast<int>(std::size(ways)))),
    [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
        return "Course" + std::to_string(std::get<0>(info.param)) + "_" + ways[std::get<1>(info.param)].name;
    });
// clang-format on
