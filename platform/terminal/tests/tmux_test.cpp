// SPDX-License-Identifier: MIT
// build/zomo end to end in a real terminal: a detached tmux of 80 x 25 runs
// it, keys go in with send-keys, the screen comes back with capture-pane.
// Every way out must leave the terminal as it was: the same stty settings,
// the cursor shown, the alternate screen and the application keypad left.
//
// Waiting for the game is a poll of the screen with a generous limit; no
// test measures how fast anything happens.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/key_names.h"
#include "tests/support/tmux_game.h"

#ifndef ZOMO_PROGRAM
#error "ZOMO_PROGRAM: the path of build/zomo"
#endif
#ifndef ZOMO_SOLVE_PROGRAM
#error "ZOMO_SOLVE_PROGRAM: the path of build/zomo-solve"
#endif

namespace {

struct Output {
    int status = -1;
    std::string text;
};

// Runs a program (no shell) and gives its standard output.
Output runProgram(const std::vector<std::string>& words) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, STDIN_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::unsetenv("TMUX");
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Output out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The terminal as the shell had it: settings, cursor, screen, keypad.
void expectGivenBack(gametest::TmuxGame& t) {
    EXPECT_FALSE(t.settingsBefore().empty());
    EXPECT_EQ(t.settingsAfter(), t.settingsBefore());
    EXPECT_EQ(t.flags(), "cursor=1 alternate=0 keypad=0");
}

// build/zomo in tmux with no speech server: the words go to the screen as
// hidden words.
void startGame(gametest::TmuxGame& t, const std::vector<std::string>& arguments, int rows = 25) {
    t.start(ZOMO_PROGRAM, {{"ZOMO_SPEECH", "off"}}, arguments, rows);
}

const char* const SelectionPrompt = "チャレンジコースを選ぶ";
const char* const PlayNote = "ＰＬＡＹ";
const char* const QuitQuestion = "終了してもよろしいですか";

using gametest::fullWidth;

// Cells of the first 80 columns and 25 rows that show the terminal's
// default background, read from capture-pane -e -N (the changes of SGR
// between the characters, carried on from row to row).
int cellsOnTheDefaultGround(const std::string& captured) {
    int count = 0;
    std::istringstream lines(captured);
    std::string line;
    bool ground = false;  // a background colour of its own
    for (int row = 0; row < 25 && std::getline(lines, line); ++row) {
        int column = 0;
        for (std::size_t i = 0; i < line.size() && column < 80;) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                std::size_t end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
                if (end == std::string::npos) break;
                if (line[end] == 'm') {
                    std::vector<int> p;
                    std::istringstream fields(line.substr(i + 2, end - i - 2));
                    for (std::string f; std::getline(fields, f, ';');)
                        p.push_back(f.empty() ? 0 : std::atoi(f.c_str()));
                    if (p.empty()) p.push_back(0);
                    for (std::size_t k = 0; k < p.size(); ++k) {
                        if (p[k] == 0 || p[k] == 49)
                            ground = false;
                        else if ((p[k] >= 40 && p[k] <= 47) || (p[k] >= 100 && p[k] <= 107))
                            ground = true;
                        else if (p[k] == 48) {
                            ground = true;
                            k += k + 1 < p.size() && p[k + 1] == 2 ? 4 : 2;
                        } else if (p[k] == 38) {
                            k += k + 1 < p.size() && p[k + 1] == 2 ? 4 : 2;
                        }
                    }
                }
                i = end + 1;
                continue;
            }
            auto lead = static_cast<unsigned char>(line[i]);
            std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            char32_t cp = lead < 0x80 ? lead
                          : lead >= 0xE0 && lead < 0xF0
                              ? ((lead & 0x0F) << 12) | ((line[i + 1] & 0x3F) << 6) | (line[i + 2] & 0x3F)
                              : 0;
            bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                        (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                        (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
            int width = wide ? 2 : 1;
            if (!ground) count += std::min(width, 80 - column);
            column += width;
            i += length;
        }
        if (column < 80) count += 80 - column;  // nothing captured there: the default ground
    }
    return count;
}

// Course selection, a course picked, a piece and a slide, the quit dialog
// and exit code 1.
TEST(TerminalTmux, PlaysAndQuits) {
    gametest::TmuxGame t;
    startGame(t, {});
    ASSERT_TRUE(t.waitForScreen(SelectionPrompt)) << t.screen();
    EXPECT_NE(t.screen().find("ゾモラキ"), std::string::npos);
    EXPECT_NE(t.screen().find("チャレンジ１"), std::string::npos);
    EXPECT_EQ(t.flags(), "cursor=0 alternate=1 keypad=1");

    t.keys({"2"});
    ASSERT_TRUE(t.waitForScreen("チャレンジ２")) << t.screen();
    t.keys({"Enter"});
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();

    // Course 2: the apprentice on cell 17 (pad 0) slides right into 18.
    std::string before = t.screen();
    t.keys({"KP0", "Right"});
    ASSERT_TRUE(t.waitForScreen("移動回数" + fullWidth(1))) << t.screen();
    EXPECT_NE(t.screen(), before);

    t.keys({"Escape"});
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(QuitQuestion) != std::string::npos; })) << t.screen();
    t.keys({"Enter"});
    ASSERT_NE(t.waitForExit(), -1) << t.screen();
    EXPECT_EQ(t.exitCode(), 1);
    expectGivenBack(t);
}

// A whole course won with the keys the solver gives, the replay declined,
// in a terminal of 25 rows and in one of 24 (xterm's and GNOME Terminal's
// first size, or a tmux pane in an 80 x 25 window), which shows every row
// but row 2: the start-up screen whole, the hidden words still in the
// output stream.
class TerminalRows : public ::testing::TestWithParam<int> {};

TEST_P(TerminalRows, WinsACourse) {
    int rows = GetParam();
    Output solution = runProgram({ZOMO_SOLVE_PROGRAM, "--keys", "desktop", "1"});
    ASSERT_EQ(solution.status, 0);
    std::istringstream words(solution.text);
    std::string course, count, name;
    words >> course >> count;

    gametest::TmuxGame t;
    std::string stream = t.dir() + "/stream";
    t.recordOutput(stream);
    startGame(t, {"1"}, rows);
    ASSERT_TRUE(t.waitFor([&] { return t.row(rows).find(PlayNote) != std::string::npos; })) << t.screen();
    EXPECT_EQ(t.row(1).find("  ゲーム ゾモラキ"), 0u) << t.screen();
    EXPECT_NE(t.row(rows - 22).find("チャレンジ１      ┌──"), std::string::npos) << t.screen();
    EXPECT_NE(t.row(rows - 1).find("└────────                ─────────┘"), std::string::npos) << t.screen();
    int moves = 0;
    std::vector<std::string> pending;
    while (words >> name) {
        std::string key = gametest::tmuxKey(name, 0);
        ASSERT_FALSE(key.empty()) << name;
        pending.push_back(key);
        bool arrow = key == "Up" || key == "Down" || key == "Left" || key == "Right";
        if (arrow) {
            t.keys(pending);
            pending.clear();
            ++moves;
            if (moves < std::atoi(count.c_str())) {
                ASSERT_TRUE(t.waitForScreen("移動回数" + fullWidth(moves))) << "move " << moves << "\n" << t.screen();
            }
        }
    }
    ASSERT_TRUE(t.waitForScreen("再挑戦")) << t.screen();
    EXPECT_NE(t.row(rows).find("再挑戦"), std::string::npos) << t.screen();
    t.keys({"Space"});
    ASSERT_NE(t.waitForExit(), -1) << t.screen();
    EXPECT_EQ(t.exitCode(), 1);
    expectGivenBack(t);
    // Each hidden word: the piece's name when picked, and none left visible.
    std::string sent = readFile(stream);
    for (const char* word : {"ﾌﾟﾚｲ", "ｺｿﾞｰ", "ｲﾄﾞｰ"}) EXPECT_NE(sent.find(word), std::string::npos) << word;
    ::unlink(stream.c_str());
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalRows, ::testing::Values(25, 24),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Rows"; });

// tmux reports CTRL only inside a CTRL combination, CTRL and the key at
// once: the Ctrl+key that starts the hold is swallowed like the keys after
// it.  Course 1, the apprentice on cell 17 picked: Ctrl+L (the right
// arrow's code) slides nothing, Ctrl+J (cell 20's RETURN) picks nothing.
TEST(TerminalTmux, TheFirstCtrlKeySlidesNothing) {
    gametest::TmuxGame t;
    startGame(t, {"1"});
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    t.keys({"KP0"});
    t.keys({"C-l"});
    t.keys({"C-j"});
    // ESC, once the hold is over, proves every key before it was taken.
    bool asked = false;
    for (int i = 0; i < 20 && !asked; ++i) {
        t.keys({"Escape"});
        asked = t.waitFor([&] { return t.row(25).find(QuitQuestion) != std::string::npos; }, std::chrono::seconds(1));
    }
    ASSERT_TRUE(asked) << t.screen();
    EXPECT_NE(t.row(3).find("移動回数" + fullWidth(0)), std::string::npos) << t.screen();
    t.keys({"Space"});  // back to the game
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(QuitQuestion) == std::string::npos; })) << t.screen();
    t.keys({"Right"});  // the apprentice is still the piece picked
    ASSERT_TRUE(t.waitForScreen("移動回数" + fullWidth(1))) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.waitForScreen(QuitQuestion)) << t.screen();
    t.keys({"Enter"});
    ASSERT_NE(t.waitForExit(), -1) << t.screen();
    EXPECT_EQ(t.exitCode(), 1);
}

// GNU screen with its defaults has no background-colour erase and no
// alternate screen: the game still paints all of its 80 x 25 cells black,
// through a slide and the panic screen, and once it has quit nothing of it
// is left, the shell's next output at the top left of a clean screen.
TEST(TerminalTmux, UnderGnuScreenWithItsDefaults) {
    if (runProgram({"sh", "-c", "command -v screen"}).status != 0) GTEST_SKIP() << "GNU screen is not installed";
    gametest::TmuxGame t;
    std::string screens = t.dir() + "/screens";
    ::mkdir(screens.c_str(), 0700);
    struct Quit {
        std::string dir;
        ~Quit() {
            runProgram({"env", "SCREENDIR=" + dir, "screen", "-X", "quit"});
            runProgram({"rm", "-rf", dir});
        }
    } quit {screens};
    t.run("env " + gametest::shellQuoted("SCREENDIR=" + screens) + " screen -c /dev/null sh -c " +
          gametest::shellQuoted("echo old output; " + std::string(ZOMO_PROGRAM) +
                                " 1; printf 'after$ '; exec sleep 3600"));
    auto captured = [&] { return t.screenWithColours(); };
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    EXPECT_EQ(cellsOnTheDefaultGround(captured()), 0) << captured();
    t.keys({"KP0", "Right"});
    ASSERT_TRUE(t.waitForScreen("移動回数" + fullWidth(1))) << t.screen();
    t.keys({"Tab"});
    ASSERT_TRUE(t.waitFor([&] { return t.screen().find("チャレンジ１") == std::string::npos; })) << t.screen();
    t.keys({"Tab"});
    ASSERT_TRUE(t.waitForScreen("チャレンジ１")) << t.screen();
    ASSERT_TRUE(t.waitFor([&] { return cellsOnTheDefaultGround(captured()) == 0; })) << captured();
    // (screen takes a lone ESC as complete after a pause of its own)
    t.keys({"Escape"});
    ASSERT_TRUE(t.waitForScreen(QuitQuestion)) << t.screen();
    t.keys({"Enter"});
    ASSERT_TRUE(t.waitFor([&] { return t.screen().find("after$") != std::string::npos; })) << t.screen();
    EXPECT_EQ(t.row(1).rfind("after$", 0), 0u) << t.screen();
    EXPECT_EQ(trimmed(t.screen()), "after$") << t.screen();
    EXPECT_EQ(cellsOnTheDefaultGround(captured()), 80 * 25) << captured();
}

// Made smaller than 80 x 24 the terminal asks for that size while the game
// goes on; made large enough again it shows the whole screen afresh.
TEST(TerminalTmux, ResizedBelowTheScreenAndBack) {
    gametest::TmuxGame t;
    startGame(t, {"3"});
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    std::string full = t.screen();
    t.resize(60, 20);
    ASSERT_TRUE(t.waitForScreen("80 x 24")) << t.screen();
    EXPECT_EQ(t.screen().find("チャレンジ３"), std::string::npos);
    t.resize(100, 30);
    ASSERT_TRUE(t.waitForScreen("チャレンジ３")) << t.screen();
    EXPECT_EQ(t.screen().find("80 x 24"), std::string::npos) << t.screen();
    t.resize(80, 25);
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.waitForScreen(QuitQuestion)) << t.screen();
    t.keys({"Enter"});
    ASSERT_NE(t.waitForExit(), -1) << t.screen();
    EXPECT_EQ(t.exitCode(), 1);
    expectGivenBack(t);
}

// Signals from outside end the game the way they would end any program, and
// the terminal is given back first.
class TerminalSignals : public ::testing::TestWithParam<int> {};

TEST_P(TerminalSignals, GiveTheTerminalBack) {
    int signal = GetParam();
    gametest::TmuxGame t;
    startGame(t, {"1"});
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    ASSERT_EQ(::kill(t.pid(), signal), 0);
    ASSERT_NE(t.waitForExit(), -1) << t.screen();
    EXPECT_EQ(t.exitCode(), 128 + signal);
    expectGivenBack(t);
}

INSTANTIATE_TEST_SUITE_P(FromOutside, TerminalSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                             case SIGTERM: return std::string("Term");
                             case SIGHUP: return std::string("Hangup");
                             case SIGINT: return std::string("Interrupt");
                             case SIGQUIT: return std::string("Quit");
                             default: return std::string("Segfault");
                             }
                         });

// Suspended from an interactive shell's job control, the game gives the
// terminal back; brought back with fg, it takes it again and draws
// everything anew; it can then be played and quit as before.
TEST(TerminalTmux, SuspendAndContinue) {
    gametest::TmuxGame t;
    // An interactive shell with job control and no line editing (which
    // would change the terminal settings while it reads a line).
    t.run("env HISTFILE=/dev/null 'PS1=$ ' bash --norc --noprofile --noediting -i");
    t.keys({"cd " + t.dir() + " && stty -a > before", "Enter"});
    t.keys({"sh -c 'echo $$ > pid; exec " + std::string(ZOMO_PROGRAM) + " 1'", "Enter"});
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    pid_t pid = t.pid();
    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(t.waitFor([&] {
        std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        std::size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
    }));
    ASSERT_TRUE(t.waitFor([&] { return t.flags() == "cursor=1 alternate=0 keypad=0"; })) << t.flags();
    EXPECT_EQ(t.settingsNow(), t.settingsBefore());

    t.keys({"fg", "Enter"});
    ASSERT_TRUE(t.waitFor([&] { return t.flags() == "cursor=0 alternate=1 keypad=1"; })) << t.flags();
    ASSERT_TRUE(t.waitFor([&] { return t.row(25).find(PlayNote) != std::string::npos; })) << t.screen();
    EXPECT_NE(t.screen().find("チャレンジ１"), std::string::npos);

    t.keys({"KP2", "Down"});
    ASSERT_TRUE(t.waitForScreen("移動回数" + fullWidth(1))) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.waitForScreen(QuitQuestion)) << t.screen();
    t.keys({"Enter"});
    ASSERT_TRUE(t.waitFor([&] { return t.flags() == "cursor=1 alternate=0 keypad=0"; })) << t.flags();
    t.keys({"status=$?; stty -a > after; echo $status > code.tmp; mv code.tmp code", "Enter"});
    ASSERT_NE(t.waitForExit(), -1) << t.screen();
    EXPECT_EQ(t.exitCode(), 1);
    expectGivenBack(t);
}

}  // namespace
