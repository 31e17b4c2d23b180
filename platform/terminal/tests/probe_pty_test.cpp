// SPDX-License-Identifier: MIT
// build/zomo in a pseudo-terminal that answers the start-up width probe
// itself: the answer decides how box glyphs are sent, and a key typed
// before the answer still reaches the game.
//
// Waiting for the game is a read of its output with a generous limit; no
// test measures how fast anything happens.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#ifndef ZOMO_PROGRAM
#error "ZOMO_PROGRAM: the path of build/zomo"
#endif

namespace {

// The game on the pty's far side; its output gathered as it comes.
class Game {
public:
    Game() {
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            ::unsetenv("ZOMO_AMBIGUOUS");
            ::unsetenv("TMUX");
            ::execl(ZOMO_PROGRAM, "zomo", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }

    bool started() const { return pid_ > 0; }

    // Reads until the output satisfies the condition; false if it never did.
    bool readUntil(const std::function<bool(const std::string&)>& condition, int seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition(output_)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            struct pollfd p = {fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return condition(output_);
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    void type(const std::string& bytes) { (void)!::write(fd_, bytes.data(), bytes.size()); }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The number of ─ between the first ┌ sent and the ┐ that closes it.
int firstFrameTop(const std::string& output) {
    const std::string corner = "┌", line = "─", close = "┐";
    std::size_t at = output.find(corner);
    if (at == std::string::npos) return -1;
    at += corner.size();
    int count = 0;
    while (output.compare(at, line.size(), line) == 0) {
        ++count;
        at += line.size();
    }
    return output.compare(at, close.size(), close) == 0 ? count : -1;
}

struct Answered {
    std::string reply;  // what the terminal sends once asked
    int topLines = 0;
};

// The course selection's first frame in each kind of terminal, after the
// key 2 typed before the answer has chosen course 2.
Answered run(const std::string& answer) {
    Game game;
    if (!game.started()) return {};
    if (!game.readUntil([](const std::string& out) { return contains(out, "\x1b[6n"); })) return {};
    game.type("2" + answer);
    bool chosen = game.readUntil([](const std::string& out) { return contains(out, "２"); });
    return Answered {chosen ? "chosen" : game.output(), firstFrameTop(game.output())};
}

TEST(TerminalWidthProbe, AnswerDecidesHowFramesAreSentAndKeepsEarlyKeys) {
    Answered narrow = run("\x1b[2;2R");
    Answered wide = run("\x1b[2;3R");
    ASSERT_EQ(narrow.reply, "chosen");
    ASSERT_EQ(wide.reply, "chosen");
    ASSERT_GT(wide.topLines, 0);
    // one column a character: every box glyph in two halves, the corners'
    // inner halves lines too; two columns: one ─ a glyph
    EXPECT_EQ(narrow.topLines, 2 * wide.topLines + 1);
}

}  // namespace
