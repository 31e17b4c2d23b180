// SPDX-License-Identifier: MIT
// build/zomo in a detached tmux session of 80 x 25 (or fewer rows) on a tmux
// server of the test's own: keys go in with send-keys, the screen comes back
// with capture-pane.  Around the game the pane's shell writes down, in a
// folder of the session's own, the terminal settings (stty -a) before and
// after it, its process id and its exit code; then the pane stays open, so
// that what the game left in the terminal (the cursor, the alternate
// screen, the keypad mode) can still be asked of tmux.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "text.h"

namespace gametest {

class TmuxGame {
public:
    // A tmux server of its own and a folder for the records; nothing runs
    // until start() or run().
    TmuxGame() {
        static int sessions = 0;
        socket_ = "zomo-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        std::string pattern = testing::TempDir() + socket_ + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (char* made = mkdtemp(name.data())) dir_ = made;
    }

    // The program started at once with these variables and words.
    TmuxGame(const std::string& program, const std::map<std::string, std::string>& environment,
             const std::vector<std::string>& arguments = {}, int rows = 25)
        : TmuxGame() {
        start(program, environment, arguments, rows);
    }

    ~TmuxGame() {
        tmux("kill-server");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    TmuxGame(const TmuxGame&) = delete;
    TmuxGame& operator=(const TmuxGame&) = delete;

    // The program in a pane of 80 x rows, the records kept around it; no
    // core dump if it crashes.
    void start(const std::string& program, const std::map<std::string, std::string>& environment,
               const std::vector<std::string>& arguments = {}, int rows = 25) {
        std::string game = "exec env LC_ALL=C.UTF-8";
        for (const auto& [name, value] : environment) {
            game += " " + shellQuoted(name + "=" + value);
        }
        game += " " + shellQuoted(program);
        for (const std::string& argument : arguments) {
            game += " " + shellQuoted(argument);
        }
        std::string line = "ulimit -c 0; stty -a > " + file("before") + "; sh -c " +
                           shellQuoted("echo $$ > " + file("pid") + "; " + game) + "; status=$?; stty -a > " +
                           file("after") + "; echo $status > " + file("code.tmp") + "; mv " + file("code.tmp") + " " +
                           file("code") + "; exec sleep 3600";
        run(line, rows);
    }

    // A command line of sh in a pane of 80 x rows instead (a shell to type
    // into, another terminal around the game); it keeps records only where
    // it writes them into dir() itself, under the names start() uses
    // (before, pid, after, and code, written last).
    void run(const std::string& commandLine, int rows = 25) {
        std::string command =
            "new-session -d -x 80 -y " + std::to_string(rows) + " -s game " + shellQuoted(commandLine);
        if (!recordFromTheStart_.empty()) {
            // in the same tmux command, before tmux reads anything the pane writes
            command += " ';' " + pipeTo(recordFromTheStart_);
        }
        tmux(command);
        started_ = true;
    }

    // The session's folder; removed with everything in it at the end.
    const std::string& dir() const { return dir_; }

    // Everything the game writes to its terminal also goes to the file: from
    // its first byte when called before start() or run(), else from now on.
    void recordOutput(const std::string& path) {
        if (!started_) {
            recordFromTheStart_ = path;
            return;
        }
        tmux(pipeTo(path));
    }

    // Keys by tmux's names (Enter, Escape, Space) or plain characters.
    void press(const std::string& key) { tmux("send-keys -t game " + shellQuoted(key)); }
    // Several such keys in one send-keys, so one right after the other.
    void keys(const std::vector<std::string>& names) {
        std::string words;
        for (const std::string& name : names) words += " " + shellQuoted(name);
        tmux("send-keys -t game" + words);
    }
    // A key by tmux's name for it (F5, Up, Enter), or one character typed as
    // it is (; too, which would end tmux's command).
    void type(const std::string& key) {
        if (key.size() > 1) {
            press(key);
        } else {
            tmux("send-keys -t game -l " + shellQuoted(key == ";" ? "\\;" : key));
        }
    }

    // The pane's size changes as a window's would.
    void resize(int columns, int rows) {
        tmux("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }

    std::string screen() { return tmux("capture-pane -p -t game"); }
    // The screen with the changes of SGR between the characters (-e), rows
    // not joined (-N).
    std::string screenWithColours() { return tmux("capture-pane -e -N -p -t game"); }
    // Row n (1-based) of the screen.
    std::string row(int n) {
        std::istringstream lines(screen());
        std::string line;
        for (int i = 1; std::getline(lines, line); ++i) {
            if (i == n) return line;
        }
        return "";
    }

    // What the program left set in the terminal, as tmux keeps it:
    // "cursor=1 alternate=0 keypad=0" when the cursor shows, the main screen
    // stands and the keypad is in numeric mode.
    std::string flags() {
        return trimmed(tmux("display-message -p -t game " +
                            shellQuoted("cursor=#{cursor_flag} alternate=#{alternate_on} keypad=#{keypad_flag}")));
    }

    // The terminal settings (stty -a) the pane had before the game and after
    // it, and has now.
    std::string settingsBefore() { return contents("before"); }
    std::string settingsAfter() { return contents("after"); }
    std::string settingsNow() {
        std::string tty = trimmed(tmux("display-message -p -t game '#{pane_tty}'"));
        return commandOutput("stty -a -F " + shellQuoted(tty) + " 2>/dev/null");
    }

    // The game's process id (0 before it has started).
    pid_t pid() { return static_cast<pid_t>(std::atoi(contents("pid").c_str())); }

    // Polls until the condition holds; false when it never does.
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds patience = DefaultPatience) {
        auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return condition();
    }

    // Waits for a text to show on row n; false when it never does.
    bool waitForRow(int n, const std::string& text, std::chrono::seconds patience = DefaultPatience) {
        return waitFor([&] { return row(n).find(text) != std::string::npos; }, patience);
    }

    // Waits for a text to show on the screen; false when it never does.
    bool waitForScreen(const std::string& text, std::chrono::seconds patience = DefaultPatience) {
        return waitFor([&] { return screen().find(text) != std::string::npos; }, patience);
    }

    // The game's exit code once it has ended (and the settings after it are
    // written down), or -1 when it has not.
    int waitForExit(std::chrono::seconds patience = DefaultPatience) {
        waitFor([&] { return exitCode() != -1; }, patience);
        return exitCode();
    }
    // The exit code written down, or -1.
    int exitCode() {
        std::ifstream in(dir_ + "/code");
        int code = -1;
        return in >> code ? code : -1;
    }

private:
    static constexpr std::chrono::seconds DefaultPatience {20};

    std::string tmux(const std::string& arguments) {
        return commandOutput("env -u TMUX LC_ALL=C.UTF-8 tmux -L " + shellQuoted(socket_) + " -f /dev/null " +
                             arguments + " 2>/dev/null");
    }

    std::string pipeTo(const std::string& path) const {
        return "pipe-pane -t game -o " + shellQuoted("cat >> " + shellQuoted(path));
    }

    // A record's path, quoted for sh.
    std::string file(const std::string& name) const { return shellQuoted(dir_ + "/" + name); }
    std::string contents(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    std::string socket_;
    std::string dir_;
    bool started_ = false;
    std::string recordFromTheStart_;
};

// Gives the game time to finish what a key started (a tune) before the next
// key: keys typed during the error alarm are thrown away.
inline void settle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace gametest
