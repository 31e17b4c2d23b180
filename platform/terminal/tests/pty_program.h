// SPDX-License-Identifier: MIT
// A program on the far side of a pseudo-terminal that answers its queries
// as a kind of terminal would (the width probe, kitty's query, the device
// attributes, split over a slow link if need be), and can stop reading.
// The screen it shows is kept by libvterm.
//
// Waiting for the program is a read of its output with a generous limit;
// nothing here measures how fast anything happens.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vterm_screen.h"

namespace ptytest {

using Clock = std::chrono::steady_clock;

// A kind of terminal: how many rows it has and what it answers.
struct Terminal {
    const char* name;
    int rows;
    bool kitty;                // answers the kitty keyboard query
    const char* cursorReport;  // its answer to the width probe
    // Its device attributes come in two parts this far apart (a slow link).
    int attributesSplitMs = 0;
};

// Two terminal settings are the same in every flag and control character.
inline bool sameSettings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A program on the far side of a pseudo-terminal.  Its output is read (and
// its queries answered) only while the test waits for something, so the
// terminal can also stop reading.
class Program {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    Program(const std::vector<std::string>& command, const Terminal& terminal, const Environment& environment = {})
        : terminal_(terminal), screen_(terminal.rows, 80) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(terminal.rows);
        size.ws_col = 80;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        ::tcgetattr(slave_, &before_);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(slave_, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
            ::close(master_);
            ::close(slave_);
            struct rlimit noCore {
                0, 0
            };
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("ZOMO_SPEECH", "off", 1);
            ::unsetenv("ZOMO_AMBIGUOUS");
            ::unsetenv("TMUX");
            ::unsetenv("COLORTERM");
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Program() {
        if (pid_ > 0 && !gone_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& transcript() const { return transcript_; }

    // Reads (answering the queries) until the condition holds; false if it
    // never did within the limit.
    bool until(const std::function<bool()>& condition, int seconds = 20) {
        auto end = Clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (Clock::now() >= end) return false;
            readFor(20);
        }
        return true;
    }
    // Reads for a while, whatever comes.
    void pump(int milliseconds) {
        auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) readFor(10);
    }

    bool shows(const std::string& text) const {
        for (int row = 0; row < screen_.rows(); ++row) {
            if (screen_.rowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool contains(const std::string& bytes) const { return transcript_.find(bytes) != std::string::npos; }

    // The game has switched on what the terminal speaks and shows `text`.
    bool ready(const std::string& text) {
        const char* protocol = terminal_.kitty ? "\x1b[>31u" : "\x1b[>4;2m";
        return until([&] { return contains(protocol) && shows(text); });
    }

    void type(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

    void resize(int rows, int columns) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(master_, TIOCSWINSZ, &size);
        screen_.resize(rows, columns);
    }

    // The terminal stops reading: its buffer is filled from the program's
    // side, with NULs (which draw nothing), until the program's next write
    // can go nowhere.  The program then has frames to write: a resize asks
    // for one whole.
    void stall() {
        fill();
        for (int i = 0; i < 4; ++i) {
            struct winsize size {};
            size.ws_row = static_cast<unsigned short>(terminal_.rows);
            size.ws_col = static_cast<unsigned short>(i % 2 == 0 ? 81 : 80);
            ::ioctl(master_, TIOCSWINSZ, &size);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            fill();
        }
    }

    // Waits, without reading, until the process is gone; false if it is
    // still there after the limit.
    bool gone(int seconds) {
        auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            pid_t r = ::waitpid(pid_, &status_, WNOHANG);
            if (r == pid_) {
                gone_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    int status() const { return status_; }

    // Everything written before the process ended.
    void drain() {
        for (;;) {
            struct pollfd p = {master_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN)) return;
            char buffer[65536];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            transcript_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    bool settingsAsBefore() const {
        struct termios now {};
        return ::tcgetattr(slave_, &now) == 0 && sameSettings(now, before_);
    }

private:
    void readFor(int milliseconds) {
        if (!later_.empty() && Clock::now() >= laterAt_) {
            type(later_);
            later_.clear();
        }
        struct pollfd p = {master_, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0 || !(p.revents & POLLIN)) return;
        char buffer[16384];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        std::string chunk(buffer, static_cast<std::size_t>(n));
        transcript_ += chunk;
        screen_.feed(chunk);
        answer();
    }

    void answer() {
        struct Query {
            const char* asked;
            std::string reply;
        };
        const Query queries[] = {
            {"\x1b[6n", terminal_.cursorReport},
            {"\x1b[?u", terminal_.kitty ? "\x1b[?0u" : ""},
            {"\x1b[c", "\x1b[?62;22c"},
        };
        for (;;) {
            std::size_t first = std::string::npos;
            const Query* which = nullptr;
            for (const Query& q : queries) {
                std::size_t at = transcript_.find(q.asked, answered_);
                if (at < first) {
                    first = at;
                    which = &q;
                }
            }
            if (which == nullptr) return;
            if (which == &queries[2] && terminal_.attributesSplitMs > 0) {
                type(which->reply.substr(0, 6));  // ESC [ ? 6 2 ;
                later_ = which->reply.substr(6);
                laterAt_ = Clock::now() + std::chrono::milliseconds(terminal_.attributesSplitMs);
            } else {
                type(which->reply);
            }
            answered_ = first + std::strlen(which->asked);
        }
    }

    void fill() {
        if (stuffer_ < 0) {
            stuffer_ = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (stuffer_ < 0) return;
        }
        static const char zeros[4096] = {};
        for (int quiet = 0; quiet < 3;) {
            ssize_t n = ::write(stuffer_, zeros, sizeof zeros);
            if (n > 0) {
                quiet = 0;
            } else {
                ++quiet;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    const Terminal& terminal_;
    vtest::Screen screen_;
    int master_ = -1;
    int slave_ = -1;
    int stuffer_ = -1;
    pid_t pid_ = -1;
    bool gone_ = false;
    int status_ = 0;
    struct termios before_ {};
    std::string transcript_;
    std::size_t answered_ = 0;
    std::string later_;
    Clock::time_point laterAt_;
};

}  // namespace ptytest
