// SPDX-License-Identifier: MIT
// build/zomo under X with no session bus: the libraries it loads (SDL's
// D-Bus support among them) must not start a bus, or anything else, that
// outlives the game.  The game runs in a pseudo-terminal, in a process group
// of its own, under an X server of the test's own (Xvfb), with this process
// as the subreaper of everything it starts; once the game has quit, nothing
// of that group is left and nothing has been handed to this process.
//
// Waiting for the game is a read of its output with a generous limit; no
// test measures how fast anything happens.
#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ZOMO_PROGRAM
#error "ZOMO_PROGRAM: the path of build/zomo"
#endif

namespace {

bool found(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Process {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    std::string name;
};

std::vector<Process> processes() {
    std::vector<Process> all;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return all;
    while (dirent* entry = ::readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        Process p;
        p.pid = pid;
        p.name = stat.substr(open + 1, close - open - 1);
        rest >> state >> p.parent >> p.group;
        if (state != 'Z') all.push_back(p);
    }
    ::closedir(proc);
    return all;
}

// An X server of our own on a display it picks.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        struct pollfd p = {fds[0], POLLIN, 0};
        while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// build/zomo in a pseudo-terminal of 80 x 25 under display, with no bus to
// find (none named, none in its runtime folder).  forkpty: the game leads a
// session and a process group of its own.
pid_t startGame(const std::string& display, const std::string& runtime, int& fd) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_t game = ::forkpty(&fd, nullptr, nullptr, &size);
    if (game == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);  // no bus socket there either
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("SPEECHD_ADDRESS");
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("ZOMO_AMBIGUOUS", "narrow", 1);
        ::execl(ZOMO_PROGRAM, "zomo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return game;
}

// Reads the game's output until text comes, for at most 20 s.
bool readUntil(int fd, std::string& output, const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
        struct pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    return output.find(text) != std::string::npos;
}

// Quits the game with ESC, RETURN and waits for it to end, reading its
// output meanwhile; its wait status.
int quit(pid_t game, int fd) {
    std::string output;
    EXPECT_TRUE(readUntil(fd, output, "チャレンジコースを選ぶ"));
    (void)!::write(fd, "\x1b", 1);
    EXPECT_TRUE(readUntil(fd, output, "終了してもよろしいですか"));
    (void)!::write(fd, "\r", 1);
    int status = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::waitpid(game, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
            ADD_FAILURE() << "the game did not end";
            break;
        }
        readUntil(fd, output, "\x01");  // drains the pty meanwhile
    }
    return status;
}

TEST(TerminalNoProcessLeft, UnderXWithoutASessionBus) {
    if (!found("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!found("dbus-launch")) GTEST_SKIP() << "dbus-launch is not installed: nothing could start a bus";
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    char pattern[] = "/tmp/zomo-nobus-XXXXXX";
    std::string runtime = ::mkdtemp(pattern);

    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int fd = -1;
    pid_t game = startGame(x.display(), runtime, fd);
    ASSERT_GT(game, 0);
    int status = quit(game, fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);

    std::vector<Process> left;
    for (const Process& p : processes()) {
        bool ours = p.group == game || (p.parent == ::getpid() && p.pid != x.pid());
        if (ours) left.push_back(p);
    }
    std::string names;
    for (const Process& p : left) {
        names += " " + p.name + "(" + std::to_string(p.pid) + ")";
        ::kill(p.pid, SIGKILL);
    }
    EXPECT_TRUE(left.empty()) << "left behind:" << names;
    for (const Process& p : left) ::waitpid(p.pid, nullptr, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ::close(fd);
    ::rmdir(runtime.c_str());
}

}  // namespace
