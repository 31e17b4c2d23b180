// SPDX-License-Identifier: MIT
// zomo-solve's command line, and its printed solutions taken at their word:
// the moves replayed on the slide rules, the keys typed into the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/game_state.h"
#include "platform/headless/headless.h"
#include "puzzle/board.h"
#include "puzzle/slide_rules.h"
#include "solver/cli.h"
#include "tests/support/headless_keys.h"

namespace cli = solver::cli;
namespace keys = headless::keys;

namespace {

// Checks the command at two levels. runCli calls it in this process and collects the exit code and
// both streams in one value; the last two tests start the built program through the shell and read
// its streams back from files. Printed solutions are also played out: one test replays the moves
// on a cell table with the slide rules, another types the printed keys into the headless game and
// then reads the game's globals. The expected move counts come from the shared table fewestMoves.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Uses string streams in place of the console. The call is a statement of its own, so run has
// finished before the two texts are read.
Result runCli(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    int code = cli::run(arguments, out, err);
    return Result {code, out.str(), err.str()};
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(text);
    while (std::getline(in, word, separator)) {
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// Indexed by the course less one, so course 4 takes 80. A change to a start table or to the slide
// rules can change these numbers.
const int fewestMoves[CourseCount] = {46, 48, 64, 80, 116};

}  // namespace

struct BadArguments {
    std::vector<std::string> arguments;
    std::string named;  // what the message must name
    const char* name;   // in test listings
};

// GoogleTest finds this overload through the type's namespace, so it has to stay in the same one
// as BadArguments. Words are cut to 60 bytes, since some cases hold 100000.
void PrintTo(const BadArguments& bad, std::ostream* os) {
    for (const std::string& word : bad.arguments) *os << "'" << word.substr(0, 60) << "' ";
}

class ZomoSolveRefuses : public testing::TestWithParam<BadArguments> {};

TEST_P(ZomoSolveRefuses, WithOneLineNamingTheFault) {
    Result r = runCli(GetParam().arguments);
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Ends the test when err is empty, since back() below needs at least one character.
    ASSERT_EQ(split(r.err, '\n').size(), 1u) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.err.rfind("zomo-solve: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
    // Arguments of 100000 bytes stay under this bound only because a message quotes at most 40
    // bytes of them.
    EXPECT_LT(r.err.size(), 160u) << "an argument is quoted whole: " << r.err.substr(0, 200);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Arguments, ZomoSolveRefuses,
    testing::Values(
        BadArguments {{"0"}, "course 0", "Course0"},
        BadArguments {{"6"}, "course 6", "Course6"},
        BadArguments {{"99999999999999999999"}, "course 99999999999999999999", "CourseOfTwentyDigits"},
        BadArguments {{"2x"}, "'2x'", "DigitThenLetter"},
        BadArguments {{"-3"}, "'-3'", "NegativeNumber"},
        BadArguments {{""}, "''", "EmptyWord"},
        BadArguments {{"1", "2"}, "'2'", "SecondCourse"},
        BadArguments {{"--keys"}, "--keys needs a layout", "KeysWithoutLayout"},
        BadArguments {{"--keys", "f7"}, "'f7'", "KeysUnknownLayout"},
        BadArguments {{"--keys=pad"}, "'pad'", "KeysEqualsUnknownLayout"},
        BadArguments {{"--verbose"}, "'--verbose'", "UnknownOption"},
        BadArguments {{"00"}, "course 00:", "Course00"},
        BadArguments {{"0006"}, "course 0006:", "Course0006"},
        BadArguments {{"1", "01"}, "'01'", "SecondCourseWithLeadingZero"},
        // A huge argument is cut to its first 40 bytes, never
        // inside a UTF-8 character.
        BadArguments {{std::string(100000, 'x')}, "'" + std::string(40, 'x') + "...' is not", "HugeWord"},
        BadArguments {{std::string(100000, '7')}, "course " + std::string(40, '7') + "...:", "HugeNumber"},
        BadArguments {{"--" + std::string(100000, 'v')}, "'--" + std::string(38, 'v') + "...'", "HugeOption"},
        BadArguments {{"--keys", "x" + std::string(50, 'x')}, "'" + std::string(40, 'x') + "...'", "LongLayout"},
        BadArguments {{"あ" + std::string(100000, 'x')}, "'あ" + std::string(37, 'x') + "...'", "HugeKanaWord"},
        BadArguments {{"xx" + std::string(100, '\xA0')}, "'xx" + std::string(35, '\xA0') + "...'", "NonUtf8Bytes"},
        BadArguments {{"xxあああああああああああああああああああ"}, "'xxああああああああああああ...'", "LongKanaWord"}),
    [](const testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.name); });
// clang-format on

// A course number reads alike with any number of leading zeros.
TEST(ZomoSolve, LeadingZerosNameTheSameCourse) {
    struct Case {
        const char* word;
        int course;
    } cases[] = {{"1", 1}, {"01", 1}, {"001", 1}, {"005", 5}, {"00000000000000000000000000003", 3}};
    // The longest word passes only because its zeros do not count towards the length of the
    // number; it has to print the line of course 3, which starts "3 64 ".
    for (const Case& c : cases) {
        Result r = runCli({c.word});
        EXPECT_EQ(r.code, 0) << c.word << ": " << r.err;
        EXPECT_EQ(r.out.rfind(std::to_string(c.course) + " " + std::to_string(fewestMoves[c.course - 1]) + " ", 0), 0u)
            << c.word << ": " << r.out;
    }
}

// An output that takes nothing: the fault is reported, never a success.
TEST(ZomoSolve, OutputThatCannotBeWrittenFails) {
    // A course and the help text leave run by different returns, and both have to report the
    // fault.
    for (const std::vector<std::string>& arguments : {std::vector<std::string> {"2"}, {"--help"}}) {
        std::ostringstream err;
        std::ostream nowhere(nullptr);  // every write fails
        EXPECT_EQ(cli::run(arguments, nowhere, err), 1) << arguments[0];
        EXPECT_EQ(err.str(), "zomo-solve: the output could not be written\n") << arguments[0];
    }
}

TEST(ZomoSolve, PrintsEveryCourseWithItsFewestMovesAndASolutionThatWins) {
    Result r = runCli({});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(CourseCount));
    for (int course = 1; course <= CourseCount; ++course) {
        SCOPED_TRACE("course " + std::to_string(course));
        std::vector<std::string> words = split(lines[course - 1], ' ');
        ASSERT_GE(words.size(), 2u);
        EXPECT_EQ(words[0], std::to_string(course));
        EXPECT_EQ(words[1], std::to_string(fewestMoves[course - 1]));
        // The two words before the moves are the course and the count, so course 1 must give 48
        // words in all.
        ASSERT_EQ(words.size() - 2, static_cast<std::size_t>(fewestMoves[course - 1]));

        CellTable cells {};
        for (int cell = 1; cell <= BoardCells; ++cell) cells[cell] = courseStartTables[course - 1][cell - 1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string& move = words[i];
            // stoi stops at the letter, so "10D" gives cell 10; the letter is then read from the
            // back of the word.
            int anchor = std::stoi(move);
            // The letters stand in the order of the Direction values, so the place of a letter in
            // this string is cast straight to a direction. A new order of the enum needs the same
            // new order here.
            const std::string directions = "RLUD";
            auto d = directions.find(move.back());
            ASSERT_NE(d, std::string::npos) << move;
            auto direction = static_cast<Direction>(d);
            Shape shape = ShapeEmpty;
            // The code on the cell tells the shape, and only codes that mark a piece's anchor are
            // listed. A move that names a cell with another code ends in the default and fails.
            switch (cells[anchor]) {
            case 1:
            case 3:
            case 5:
            case 7: shape = ShapeVertical; break;
            case 11:
            case 13:
            case 15:
            case 17:
            case 41: shape = ShapeHorizontal; break;
            case 9: shape = ShapeSingle; break;
            case 31: shape = ShapeSquare; break;
            default: FAIL() << move << ": no piece is anchored on cell " << anchor;
            }
            // Tested before applySlide, so a forbidden slide ends the test and the table is not
            // changed by it. The moves begin at word 2, so i - 1 numbers them from 1.
            ASSERT_TRUE(slideAllowed(cells, anchor, direction, shape)) << "move " << i - 1 << ": " << move;
            applySlide(cells, anchor, direction, shape);
        }
        // Cell 18 lies right below 14 in the four-column box, so the daughter's lower left corner
        // here means that she covers 14, 15, 18 and 19, the winning place.
        EXPECT_EQ(cells[18], PieceDaughterBottomLeft);
    }
}

TEST(ZomoSolve, OneCourseGivesOneLine) {
    Result r = runCli({"4"});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(split(r.out, '\n').size(), 1u);
    EXPECT_EQ(r.out.rfind("4 80 ", 0), 0u) << r.out;
}

TEST(ZomoSolve, HelpExplainsTheNotation) {
    Result r = runCli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("14D slides the piece"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--keys"), std::string::npos);
    EXPECT_NE(r.out.find("| Home |  End |"), std::string::npos);
}

TEST(ZomoSolve, VersionIsTheProjects) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string> {"--version"}, {"3", "--version"}}) {
        Result r = runCli(arguments);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "zomo-solve (Zomoraki) " ZOMO_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(ZomoSolve, KeyNamesFollowEachLayoutsBlock) {
    struct Case {
        int cell, layout;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, "HOME"}, {2, 0, "HELP"}, {8, 0, "*"}, {17, 0, "0"}, {20, 0, "RETURN"},
        {1, 1, "F5"},   {4, 1, "F8"},   {5, 1, "7"}, {8, 1, "0"},  {12, 1, "P"}, {16, 1, ";"}, {20, 1, "/"},
        {1, 2, "F6"},   {4, 2, "F9"},   {9, 2, "U"}, {18, 2, ","},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(cli::cellKeyName(c.cell, c.layout), c.name) << "cell " << c.cell << " layout " << c.layout;
    }
    // The cell key only when the moving piece changes; a piece that slides on
    // is followed to its new place.
    std::vector<solver::Move> moves {{18, DirectionLeft}, {17, DirectionUp}, {9, DirectionDown}};
    // Cell 18 prints "," and its piece slides left to 17. The next move starts from 17, so only
    // its arrow is printed; cell 9 holds another piece and prints "4".
    EXPECT_EQ(cli::keysToPress(moves, 0), ", ← ↑ 4 ↓");
}

// The printed keys, typed into the game in each layout, win the course in the
// printed number of moves.
class ZomoSolveKeys : public testing::TestWithParam<int> {};

TEST_P(ZomoSolveKeys, WinEveryCourseInTheGame) {
    int layout = GetParam();
    const char* layoutWord[3] = {"desktop", "f5", "f6"};
    const char* layoutSwitch[3] = {nullptr, "/F5", "/F6"};
    for (int course = 1; course <= CourseCount; ++course) {
        SCOPED_TRACE("course " + std::to_string(course));
        Result r = runCli({std::to_string(course), "--keys", layoutWord[layout]});
        ASSERT_EQ(r.code, 0) << r.err;
        // at(0) throws when nothing was printed, which fails the test instead of reading past the
        // end. Splitting at blanks works because no key name holds one.
        std::vector<std::string> words = split(split(r.out, '\n').at(0), ' ');
        ASSERT_GT(words.size(), 2u);
        headless::Script script;
        script.key(keys::main(static_cast<char>('0' + course))).key(keys::Return);
        // The keys start at word 2, after the course and the move count. There are more of them
        // than moves, since cell keys stand among the arrows.
        for (std::size_t i = 2; i < words.size(); ++i) {
            script.key(gametest::headlessKey(words[i], layout));
        }
        script.stop();
        std::vector<std::string> arguments;
        // The desktop layout has no switch, and a null pointer must not be made into a string.
        if (layoutSwitch[layout]) arguments.push_back(layoutSwitch[layout]);
        headless::Result run = headless::play(arguments, script);
        ASSERT_EQ(run.end, headless::Result::End::Stopped);
        // The game's count must equal the number of slides, so the keys that pick a piece may add
        // nothing to it.
        EXPECT_EQ(gameState.moveCount, fewestMoves[course - 1]);
        EXPECT_EQ(std::to_string(gameState.moveCount), words[1]);
        EXPECT_EQ(cellTable[18], PieceDaughterBottomLeft);
    }
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to differ.
// The parameter is the layout number and serves as the index.
std::string layoutName(const testing::TestParamInfo<int>& info) {
    const char* const names[3] = {"Desktop", "NotebookF5", "NotebookF6"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Layouts, ZomoSolveKeys, testing::Values(0, 1, 2), layoutName);

// The program itself: exit codes and the streams it writes to.
TEST(ZomoSolveProgram, ExitsNonZeroWithOneLineOnAnError) {
    const std::string out = testing::TempDir() + "zomo_solve_out.txt";
    const std::string err = testing::TempDir() + "zomo_solve_err.txt";
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The blank before > matters: in 7> the shell would take the 7 as a file descriptor and not as
    // the course.
    std::string command = std::string(ZOMO_SOLVE_PROGRAM) + " 7 >" + out + " 2>" + err;
    int status = std::system(command.c_str());
    // system returns a wait status and not the exit code, so WIFEXITED and WEXITSTATUS have to
    // decode it; -1 means that no child process could be started.
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(out), "");
    EXPECT_EQ(slurp(err), "zomo-solve: there is no course 7: the courses are 1 to 5\n");

    // The redirections empty both files first, so nothing from the failed run is left in them.
    command = std::string(ZOMO_SOLVE_PROGRAM) + " 1 >" + out + " 2>" + err;
    status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(out).rfind("1 46 ", 0), 0u);
    EXPECT_EQ(slurp(err), "");
    std::remove(out.c_str());
    std::remove(err.c_str());
}

// Standard output full or closed: one line on standard error, and exit 1.
TEST(ZomoSolveProgram, ReportsOutputThatCannotBeWritten) {
    // A name of its own: ctest runs this file's tests side by side.
    const std::string err = testing::TempDir() + "zomo_solve_unwritten_" + std::to_string(getpid()) + ".txt";
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // /dev/full can be opened but fails writes for lack of space, while >&- closes standard output
    // before the program starts, so both a full and a missing stream are tried.
    for (const char* redirection :
         {" >/dev/full", " 3 >/dev/full", " --help >/dev/full", " --version >/dev/full", " >&-", " 1 --keys f5 >&-"}) {
        std::string command = std::string(ZOMO_SOLVE_PROGRAM) + redirection + " 2>" + err;
        int status = std::system(command.c_str());
        ASSERT_NE(status, -1);
        EXPECT_TRUE(WIFEXITED(status)) << redirection;
        EXPECT_EQ(WEXITSTATUS(status), 1) << redirection;
        EXPECT_EQ(slurp(err), "zomo-solve: the output could not be written\n") << redirection;
    }
    std::remove(err.c_str());
}
