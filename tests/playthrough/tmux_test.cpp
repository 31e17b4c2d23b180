// Course 1 played in a real terminal: build/zomo running in tmux, the
// solution typed key by key as a player would, ending on the win text, and a
// last key that ends the program with exit code 1.  Skipped where the game
// or tmux is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "solver/cli.h"
#include "solver/solver.h"

namespace {

std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool found(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string fullWidth(int value) {
    static const char* const digits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string text;
    for (char c : std::to_string(value)) text += digits[c - '0'];
    return text;
}

// A tmux server of our own, with the game in its one 80 x 25 window.
class Tmux {
public:
    Tmux() : tmux_("tmux -f /dev/null -L zomo-playthrough-" + std::to_string(getpid())) {}
    ~Tmux() { std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str()); }

    void start(const std::string& command) {
        std::system((tmux_ + " new-session -d -x 80 -y 25 -s play " + shellQuoted(command)).c_str());
    }
    // A key by tmux's name for it (F5, Up, Enter) or a character typed as it is.
    void key(const std::string& name) {
        bool named = name.size() > 1;
        // A lone ; would end tmux's command.
        std::string word = name == ";" ? "\\;" : name;
        std::system((tmux_ + " send-keys -t play " + (named ? "" : "-l ") + shellQuoted(word)).c_str());
    }
    std::vector<std::string> screen() {
        std::vector<std::string> rows;
        std::istringstream in(output(tmux_ + " capture-pane -p -t play"));
        for (std::string row; std::getline(in, row);) rows.push_back(row);
        return rows;
    }
    std::string row(int n) {
        std::vector<std::string> rows = screen();
        return n <= static_cast<int>(rows.size()) ? rows[n - 1] : "";
    }
    // Waits (a few seconds at most) until a row holds the text.
    bool waitFor(int n, const std::string& text) {
        for (int i = 0; i < 500; ++i) {
            if (row(n).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::string tmux_;
};

// zomo-solve's key names as tmux names them.
std::string tmuxKey(const std::string& name) {
    if (name == "↑") return "Up";
    if (name == "↓") return "Down";
    if (name == "←") return "Left";
    if (name == "→") return "Right";
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return std::string(1, static_cast<char>(name[0] - 'A' + 'a'));
    return name;
}

}  // namespace

TEST(TerminalPlaythrough, CourseOneTypedIntoTheGameInTmuxEndsOnTheWinText) {
    const std::string program = ZOMO_PROGRAM;
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    if (!found("tmux")) GTEST_SKIP() << "tmux is not installed";

    const std::string status = testing::TempDir() + "zomo_tmux_status_" + std::to_string(getpid());
    std::remove(status.c_str());
    Tmux tmux;
    // The notebook layout: its keys are plain keys and F5 to F8, which every
    // terminal sends alike.  No sound device and no speech server needed.
    tmux.start("env ZOMO_SPEECH=off SDL_AUDIODRIVER=dummy " + shellQuoted(program) + " /F5; echo $? > " + shellQuoted(status) +
               "; sleep 60");
    ASSERT_TRUE(tmux.waitFor(25, "テンキーかＦキーの１から５で")) << tmux.row(25);
    tmux.key("1");
    tmux.key("Enter");
    ASSERT_TRUE(tmux.waitFor(25, "ＰＬＡＹ")) << tmux.row(25);

    std::vector<solver::Move> moves = solver::solveCourse(1).moves;
    std::istringstream keys(solver::cli::keysToPress(moves, 1));
    int slides = 0;
    for (std::string name; keys >> name;) {
        tmux.key(tmuxKey(name));
        if (name == "↑" || name == "↓" || name == "←" || name == "→") {
            // One slide at a time, as a player waits for the tune: the key
            // buffer holds sixteen keys, no more.
            ++slides;
            ASSERT_TRUE(tmux.waitFor(3, "移動回数" + fullWidth(slides))) << "slide " << slides << ": " << tmux.row(3);
        }
    }
    EXPECT_EQ(slides, 46);
    ASSERT_TRUE(tmux.waitFor(25, "再挑戦 ？")) << tmux.row(25);
    EXPECT_NE(tmux.row(25).find(" おめでとう。 移動回数４６でチャレンジ１をクリアできました。再挑戦 ？"), std::string::npos)
        << tmux.row(25);
    EXPECT_NE(tmux.row(3).find("移動回数４６"), std::string::npos);
    // The eight marks in the exit (a terminal may give each one column and a
    // blank, as ▼ is of ambiguous width).
    std::string exit = tmux.row(24);
    int marks = 0;
    for (std::size_t at = exit.find("▼"); at != std::string::npos; at = exit.find("▼", at + 1)) ++marks;
    EXPECT_EQ(marks, 8) << exit;

    tmux.key("x");
    std::string code;
    for (int i = 0; i < 500 && code.empty(); ++i) {
        std::ifstream in(status);
        std::getline(in, code);
        if (code.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(code, "1");
    std::remove(status.c_str());
}
