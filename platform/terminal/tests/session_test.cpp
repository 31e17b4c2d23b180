// SPDX-License-Identifier: MIT
// Whole game sessions on the terminal back end: terminal bytes typed into
// the decoder, every frame the renderer sends fed to libvterm and compared
// cell by cell with the console's memory (character, width, colour, reverse
// video), hidden words looked for in the output stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/slide_rules.h"
#include "scripted_host.h"
#include "solver/solver.h"
#include "tests/support/key_names.h"

namespace {

using scripted::keys;
using scripted::Step;
using term::ColourMode;

enum class Protocol { Legacy, Kitty, LinuxConsole };

// A key as a kitty-protocol terminal (all keys as escape codes, with
// events) sends it: the press, then the release.
std::string kitty(const std::string& legacy) {
    auto pressRelease = [](int code) {
        return "\x1b[" + std::to_string(code) + "u\x1b[" + std::to_string(code) + ";1:3u";
    };
    if (legacy.size() == 1) {
        char c = legacy[0];
        if (c == '\r') return pressRelease(13);
        if (c == '\t') return pressRelease(9);
        if (c == '\x1b') return pressRelease(27);
        return pressRelease(static_cast<unsigned char>(c));
    }
    if (legacy.size() == 3 && legacy[1] == 'O') {
        static const std::string padKeys = "pqrstuvwxymojkXlnM";
        static const int padCodes[] = {57399, 57400, 57401, 57402, 57403, 57404, 57405, 57406, 57407,
                                       57408, 57412, 57410, 57411, 57413, 57415, 57416, 57409, 57414};
        return pressRelease(padCodes[padKeys.find(legacy[2])]);
    }
    // CSI forms: the same press, and its release with the event type
    std::string body = legacy.substr(2, legacy.size() - 3);
    char final = legacy.back();
    return legacy + "\x1b[" + (body.empty() ? "1" : body) + ";1:3" + final;
}

std::string encode(const std::string& legacy, Protocol protocol) {
    return protocol == Protocol::Kitty ? kitty(legacy) : legacy;
}

// The keys that win a course from its start: a piece's cell key whenever
// the moving piece changes, then an arrow per slide.
std::vector<Step> winningKeys(int course, int layout, Protocol protocol) {
    solver::Solution solution = solver::solveCourse(course);
    EXPECT_TRUE(solution.found);
    std::vector<Step> steps;
    int picked = 0;
    for (const solver::Move& m : solution.moves) {
        if (m.anchor != picked) {
            std::string cell = gametest::terminalCellKey(m.anchor, layout, protocol == Protocol::LinuxConsole);
            steps.push_back(keys(encode(cell, protocol)));
        }
        steps.push_back(keys(encode(scripted::arrowKey(m.direction), protocol)));
        picked = m.anchor + anchorStep[m.direction];
    }
    return steps;
}

struct WinCase {
    const char* name;
    int course;
    int layout;  // 0 desktop, 1 F5, 2 F6
    Protocol protocol;
    ColourMode colours;
};

// Its name in test listings and failures.
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class WholeCourse : public ::testing::TestWithParam<WinCase> {};

// The course played to its win from the command line, the replay declined:
// every frame on the way matches the screen memory, and the game exits 1.
TEST_P(WholeCourse, EveryFrameMatchesTheScreen) {
    const WinCase& c = GetParam();
    std::vector<std::string> arguments {std::to_string(c.course)};
    if (c.layout == 1) arguments.push_back("/F5");
    if (c.layout == 2) arguments.push_back("/F6");

    std::vector<Step> steps;
    if (c.protocol == Protocol::Kitty) {
        steps.push_back(keys("\x1b[?0u\x1b[?62;22c"));  // the terminal's answers to the start-up query
    } else if (c.protocol == Protocol::Legacy) {
        steps.push_back(keys("\x1b[?62;22c"));
    }
    std::vector<Step> win = winningKeys(c.course, c.layout, c.protocol);
    steps.insert(steps.end(), win.begin(), win.end());
    steps.push_back(scripted::shows(25, "再挑戦"));
    steps.push_back(keys(encode(" ", c.protocol)));  // no replay

    scripted::Options options;
    options.colours = c.colours;
    options.linuxConsole = c.protocol == Protocol::LinuxConsole;
    options.mustSend = {"ﾌﾟﾚｲ", "ｲﾄﾞｰ"};
    EXPECT_EXIT(scripted::play(arguments, steps, options), ::testing::ExitedWithCode(1), "");
}

const WinCase winCases[] = {
    {"Course1DesktopLegacyTrueColour", 1, 0, Protocol::Legacy, ColourMode::TrueColour},
    {"Course2NotebookF5Kitty", 2, 1, Protocol::Kitty, ColourMode::TrueColour},
    {"Course3NotebookF6Legacy256", 3, 2, Protocol::Legacy, ColourMode::Palette256},
    {"Course4DesktopLinuxConsole", 4, 0, Protocol::LinuxConsole, ColourMode::Basic},
    {"Course5DesktopKitty256", 5, 0, Protocol::Kitty, ColourMode::Palette256},
};

INSTANTIATE_TEST_SUITE_P(Sessions, WholeCourse, ::testing::ValuesIn(winCases),
                         [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

// A session through every screen: course selection, play with picks,
// slides and refused keys, the move count spoken, the time shown, the panic
// screen, the layouts cycled, the kana lock, CTRL held, the terminal made
// too small and large again, the quit dialog answered three ways.
TEST(Session, ThroughEveryScreen) {
    std::vector<Step> steps = {
        keys("\x1b[?62;22c"),  // a terminal without the kitty protocol
        scripted::shows(25, "チャレンジコースを選ぶ"),
        keys("3"),
        keys("\r"),  // course 3, played
        keys("\x1bOp"),
        keys("\x1b[C"),  // pad 0 picks cell 17, slid right
        keys("\r"),
        keys("\x1b[D"),  // RETURN picks cell 20, slid left
        keys("\x1bOq"),
        keys("\x1b[B"),         // the maid cannot go down
        keys("\x1bOP"),         // F1: refused in the desktop layout
        keys(" "),              // the move count, spoken
        keys("\x1b[27;2;32~"),  // SHIFT+SPACE: the time
        scripted::shows(25, "秒経過"),
        keys("\t"),
        keys("\t"),  // the panic screen and back
        keys("n"),
        keys("n"),
        keys("n"),  // the three layouts
        keys("\x1b[24~"),
        keys("3"),
        keys("\x1b[24~"),  // kana lock: 3 types ｱ and slides right
        keys("\x01"),
        keys("a", 300),  // CTRL held: keys swallowed, clicks
        keys("", 2500),  // the clock moves on
        scripted::resize(60, 20),
        keys("", 1500),
        scripted::resize(100, 30),
        scripted::resize(80, 25),
        keys("\x1b"),
        keys(" ", 200),  // quit dialog, then on with the game
        keys("\x1b"),
        keys("\t", 200),  // quit dialog, course change
        scripted::shows(25, "チャレンジコースを選ぶ"),
        keys("\x1b"),
        keys("\r", 200),  // quit dialog from course selection: the end
    };
    scripted::Options options;
    options.mustSend = {"ﾌﾟﾚｲ", "ｶｲ", "ｲﾄﾞｰ"};
    EXPECT_EXIT(scripted::play({}, steps, options), ::testing::ExitedWithCode(1), "");
}

// A terminal of 24 rows: the course won, every frame matching the screen
// but row 2, the hidden words in the stream.
TEST(Session, CourseWonOnTwentyFourRows) {
    std::vector<Step> steps = {keys("\x1b[?62;22c"), scripted::shows(24, "ＰＬＡＹ")};
    std::vector<Step> win = winningKeys(1, 0, Protocol::Legacy);
    steps.insert(steps.end(), win.begin(), win.end());
    steps.push_back(scripted::shows(24, "再挑戦"));
    steps.push_back(keys(" "));
    scripted::Options options;
    options.rows = 24;
    options.mustSend = {"ﾌﾟﾚｲ", "ｲﾄﾞｰ", "ｺｿﾞｰ"};
    EXPECT_EXIT(scripted::play({"1"}, steps, options), ::testing::ExitedWithCode(1), "");
}

// A terminal that reports CTRL only inside a CTRL combination sends CTRL
// and the key at once.  The key that starts the hold is swallowed like the
// rest, with a click: Ctrl+L (the code of the right arrow) slides nothing,
// and the picked piece still slides once CTRL is let go.
TEST(Session, TheFirstCtrlKeyIsSwallowed) {
    std::vector<Step> steps = {
        keys("\x1b[?62;22c"),
        keys(gametest::terminalCellKey(17, 0)),  // course 1: the apprentice on cell 17
        keys("\x0c", 300),                       // Ctrl+L
        scripted::heard(6000),                   // (the game waits for a key again once CTRL is let go)
        scripted::shows(3, "移動回数０"),
        keys("\x07", 300),
        keys("\x1a", 100),  // Ctrl+G, Ctrl+Z: a slide back, cell 1
        scripted::heard(6000),
        scripted::shows(3, "移動回数０"),
        keys(scripted::arrowKey(0)),  // the apprentice, still picked, slides right
        scripted::shows(3, "移動回数１"),
        keys("\x1b"),
        keys("\r", 200),
    };
    EXPECT_EXIT(scripted::play({"1"}, steps, scripted::Options {}), ::testing::ExitedWithCode(1), "");
}

// While the terminal is too small and asks to be enlarged, keys typed at
// the request make no move that the player cannot see.
TEST(Session, NoKeysReachTheGameBehindTheSizeRequest) {
    std::vector<Step> steps = {
        keys("\x1b[?62;22c"),
        scripted::resize(60, 20),
        keys(gametest::terminalCellKey(17, 0)),
        keys(scripted::arrowKey(0)),  // course 1: the apprentice, right
        keys(scripted::arrowKey(1)),
        keys(scripted::arrowKey(0)),
        keys(" "),
        scripted::resize(80, 25),
        scripted::shows(3, "移動回数０"),
        scripted::shows(25, "ＰＬＡＹ"),
        keys(gametest::terminalCellKey(17, 0)),
        keys(scripted::arrowKey(0)),
        scripted::shows(3, "移動回数１"),
        keys("\x1b"),
        keys("\r", 200),
    };
    EXPECT_EXIT(scripted::play({"1"}, steps, scripted::Options {}), ::testing::ExitedWithCode(1), "");
}

// Accepting the replay after a win: course selection comes back drawn
// afresh, and the next game can be quit.
TEST(Session, ReplayAfterAWin) {
    std::vector<Step> steps = winningKeys(1, 0, Protocol::Legacy);
    steps.push_back(keys("\r"));  // replay
    steps.push_back(scripted::shows(25, "チャレンジコースを選ぶ"));
    steps.push_back(keys("\r"));
    steps.push_back(keys("\x1b"));
    steps.push_back(keys("\r", 200));
    EXPECT_EXIT(scripted::play({"1"}, steps, scripted::Options {}), ::testing::ExitedWithCode(1), "");
}

}  // namespace
