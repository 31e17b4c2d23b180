// build/zomo in a detached tmux session of 80 x 25 on a tmux server of the
// test's own: keys go in with send-keys, the screen comes back with
// capture-pane, and the exit code is written down when the game ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "text.h"

namespace gametest {

class TmuxGame {
public:
    TmuxGame(const std::string& program, const std::map<std::string, std::string>& environment,
             const std::vector<std::string>& arguments = {}) {
        static int sessions = 0;
        socket_ = "zomo-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        exitFile_ = testing::TempDir() + socket_ + ".exit";
        std::remove(exitFile_.c_str());
        std::string command = "env LC_ALL=C.UTF-8";
        for (const auto& [name, value] : environment) {
            command += " " + shellQuoted(name + "=" + value);
        }
        command += " " + shellQuoted(program);
        for (const std::string& argument : arguments) {
            command += " " + shellQuoted(argument);
        }
        command += "; echo $? > " + shellQuoted(exitFile_);
        tmux("new-session -d -x 80 -y 25 -s game " + shellQuoted("sh -c " + shellQuoted(command)));
    }

    ~TmuxGame() {
        tmux("kill-server");
        std::remove(exitFile_.c_str());
    }

    // From now on, everything the game writes to its terminal also goes to
    // the file.
    void recordOutput(const std::string& path) {
        tmux("pipe-pane -t game -o " + shellQuoted("cat >> " + shellQuoted(path)));
    }

    // Keys by tmux's names (Enter, Escape, Space) or plain characters.
    void press(const std::string& key) { tmux("send-keys -t game " + shellQuoted(key)); }
    // A key by tmux's name for it (F5, Up, Enter), or one character typed as
    // it is (; too, which would end tmux's command).
    void type(const std::string& key) {
        if (key.size() > 1) {
            press(key);
        } else {
            tmux("send-keys -t game -l " + shellQuoted(key == ";" ? "\\;" : key));
        }
    }

    std::string screen() { return tmux("capture-pane -p -t game"); }
    // Row n (1-based) of the screen.
    std::string row(int n) {
        std::istringstream lines(screen());
        std::string line;
        for (int i = 1; std::getline(lines, line); ++i) {
            if (i == n) return line;
        }
        return "";
    }

    // Waits for a text to show on row n; false when it never does.
    bool waitForRow(int n, const std::string& text, std::chrono::seconds patience = std::chrono::seconds(15)) {
        auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (row(n).find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits for a text to show on the screen; false when it never does.
    bool waitForScreen(const std::string& text, std::chrono::seconds patience = std::chrono::seconds(15)) {
        auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The game's exit code once it has ended, or -1 when it has not.
    int waitForExit(std::chrono::seconds patience = std::chrono::seconds(15)) {
        auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp) {
            std::ifstream in(exitFile_);
            int code = -1;
            if (in >> code) {
                return code;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    std::string tmux(const std::string& arguments) {
        return commandOutput("LC_ALL=C.UTF-8 tmux -L " + shellQuoted(socket_) + " -f /dev/null " + arguments +
                             " 2>/dev/null");
    }

    std::string socket_;
    std::string exitFile_;
};

// Gives the game time to finish what a key started (a tune) before the next
// key: keys typed during the error alarm are thrown away.
inline void settle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace gametest
