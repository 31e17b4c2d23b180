// SPDX-License-Identifier: MIT
// build/zomo in a real terminal (tmux) against a private speech-dispatcher:
// the words of a short session arrive in order and in Japanese.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <array>
#include <sstream>

#include <dirent.h>

#include "fake_speech_server.h"
#include "platform/sjis_literal.h"
#include "private_speech_server.h"
#include "puzzle/slide_rules.h"
#include "solver/cli.h"
#include "solver/solver.h"
#include "tests/support/case_names.h"
#include "tests/support/key_names.h"
#include "tests/support/readout_words.h"
#include "tests/support/tmux_game.h"

namespace {

// Course 1 from course selection; the daughter picked; three apprentices
// slid down into the empty cells 18, 19 and then 14; the move count asked
// for; the game left through the quit dialog.
void playShortSession(gametest::TmuxGame& game) {
    ASSERT_TRUE(game.waitForScreen("チャレンジコース")) << game.screen();
    game.press("Enter");  // ﾌﾟﾚｲ
    ASSERT_TRUE(game.waitForScreen("ＰＬＡＹ")) << game.screen();
    for (const char* key : {"8", "2", "v", "3", "v", "5", "v", "Space"}) {
        gametest::settle(300);
        game.press(key);
    }
    gametest::settle(300);
    game.press("Escape");
    ASSERT_TRUE(game.waitForScreen("終了してもよろしいですか")) << game.screen();
    game.press("Enter");
    EXPECT_EQ(game.waitForExit(), 1);
}

// What the game wrote to its terminal during the session.
class TerminalOutput {
public:
    TerminalOutput() : path_(testing::TempDir() + "zomo_output_" + std::to_string(getpid()) + ".txt") {
        std::remove(path_.c_str());
    }
    ~TerminalOutput() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }
    std::string text() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// Where each word first shows in the text, in the order given; npos for a
// word that is missing or out of order.
std::vector<std::size_t> placesInOrder(const std::string& text, const std::vector<std::string>& words) {
    std::vector<std::size_t> places;
    std::size_t from = 0;
    for (const std::string& word : words) {
        std::size_t at = from == std::string::npos ? std::string::npos : text.find(word, from);
        places.push_back(at);
        from = at == std::string::npos ? at : at + word.size();
    }
    return places;
}

// clang-format off
const std::vector<std::string> sessionWords = {
    "ja プレイ", "ja ムスメ", "ja コゾー", "ja イドー", "ja コゾー",
    "ja イドー", "ja コゾー", "ja イドー", "ja サンカイ",
};
// clang-format on

class ZomoSpeech : public testing::Test {
protected:
    void SetUp() override {
        server.emplace();
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<speechtest::PrivateSpeechServer> server;
};

TEST_F(ZomoSpeech, TheWordsOfASessionArriveInOrder) {
    {
        TerminalOutput output;
        gametest::TmuxGame game(ZOMO_PROGRAM, {{"SPEECHD_ADDRESS", server->address()}, {"SDL_AUDIODRIVER", "dummy"}});
        game.recordOutput(output.path());
        playShortSession(game);
        // With a speech driver the words are not written as hidden words.
        for (const char* word : {"ﾌﾟﾚｲ", "ﾑｽﾒ", "ｲﾄﾞｰ", "3ｶｲ"}) {
            EXPECT_EQ(output.text().find(word), std::string::npos) << word;
        }
    }
    EXPECT_EQ(server->waitForLines(sessionWords.size()), sessionWords);
}

// With fuller words the same session says, after each slide's ｲﾄﾞｰ and in
// the same message, which piece went which way; in English, every word.
TEST_F(ZomoSpeech, FullerWordsAndEnglishInTheSameSession) {
    const std::string quitJa =
        "ja シューリョー シテモ ヨロシーデスカ。リターン デ シューリョー、"
        "タブ デ コースガエ、ホカノ キー デ ツヅケル";
    struct Case {
        const char* language;
        std::vector<std::string> said;
    } cases[] = {
        {"ja",
         {"ja プレイ", "ja ムスメ", "ja コゾー", "ja イドー、コゾー シタ", "ja コゾー", "ja イドー、コゾー シタ",
          "ja コゾー", "ja イドー、コゾー シタ", "ja サンカイ", quitJa}},
        {"en",
         {"en play", "en daughter", "en apprentice", "en moved, apprentice down", "en apprentice",
          "en moved, apprentice down", "en apprentice", "en moved, apprentice down", "en 3 moves",
          "en quit the game? RETURN quits, TAB changes the course, any other key plays on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        server.emplace();
        ASSERT_FALSE(HasFatalFailure());
        {
            gametest::TmuxGame game(ZOMO_PROGRAM, {{"SPEECHD_ADDRESS", server->address()},
                                                   {"SDL_AUDIODRIVER", "dummy"},
                                                   {"ZOMO_WORDS", "full"},
                                                   {"ZOMO_LANG", c.language}});
            playShortSession(game);
        }
        // Course selection's first words, then the session's.
        std::vector<std::string> heard = server->waitForLines(c.said.size() + 1);
        ASSERT_EQ(heard.size(), c.said.size() + 1);
        EXPECT_EQ(std::vector(heard.begin() + 1, heard.end()), c.said);
    }
}

TEST_F(ZomoSpeech, TheSettingTurnsSpeechOffWhileAServerRuns) {
    {
        gametest::TmuxGame game(
            ZOMO_PROGRAM,
            {{"SPEECHD_ADDRESS", server->address()}, {"SDL_AUDIODRIVER", "dummy"}, {"ZOMO_SPEECH", "off"}});
        playShortSession(game);
    }
    EXPECT_TRUE(server->lines().empty());
}

const std::vector<std::string> hiddenSessionWords = {"ﾌﾟﾚｲ", "ﾑｽﾒ",  "ｺｿﾞｰ", "ｲﾄﾞｰ", "ｺｿﾞｰ",
                                                     "ｲﾄﾞｰ", "ｺｿﾞｰ", "ｲﾄﾞｰ", "3ｶｲ"};

TEST(ZomoWithoutSpeech, TheGameRunsOnItsHiddenWords) {
    TerminalOutput output;
    gametest::TmuxGame game(ZOMO_PROGRAM, {{"SPEECHD_ADDRESS", "unix_socket:" + testing::TempDir() + "no_speechd.sock"},
                                           {"SDL_AUDIODRIVER", "dummy"}});
    game.recordOutput(output.path());
    playShortSession(game);
    for (std::size_t place : placesInOrder(output.text(), hiddenSessionWords)) {
        EXPECT_NE(place, std::string::npos);
    }
}

// The board read back from the speech server's log, asked for with
// Ctrl+Shift+B in tmux: every course at its start and after the fewest moves
// that win it, each in one of the languages; the picked piece at the win, by
// F12 with SHIFT and then P.
struct ReadoutCase {
    int course;
    words::Language language;
};

void PrintTo(const ReadoutCase& c, std::ostream* os) { *os << "course " << c.course; }

class ZomoReadout : public testing::TestWithParam<ReadoutCase> {
protected:
    void SetUp() override {
        server.emplace();
        ASSERT_FALSE(HasFatalFailure());
    }
    // The next line the server writes down, without its language.
    std::string nextLine(std::size_t& count) {
        std::vector<std::string> lines = server->waitForLines(++count);
        if (lines.size() < count) return "(nothing more said)";
        const std::string& line = lines[count - 1];
        return line.substr(line.find(' ') + 1);
    }
    std::optional<speechtest::PrivateSpeechServer> server;
};

using Table = std::array<PieceCode, BoardCells + 1>;

void expectBoard(const std::string& text, words::Language language, const Table& table) {
    EXPECT_EQ(gametest::boardFault(text, language, table.data()), "") << text;
}

TEST_P(ZomoReadout, TheBoardHeardIsTheBox) {
    const ReadoutCase& c = GetParam();
    const char* code = words::languageCode(c.language);
    // The notebook layout: plain keys and F5 to F8, which tmux sends as a
    // terminal does.
    gametest::TmuxGame game(ZOMO_PROGRAM,
                            {{"SPEECHD_ADDRESS", server->address()}, {"SDL_AUDIODRIVER", "dummy"}, {"ZOMO_LANG", code}},
                            {std::to_string(c.course), "/F5"});
    ASSERT_TRUE(game.waitForScreen("ＰＬＡＹ")) << game.screen();
    std::size_t count = 0;
    ASSERT_EQ(nextLine(count), gametest::fullWidthKana(words::spoken("ﾌﾟﾚｲ"_sj, c.language)));

    Table table {};
    for (int cell = 1; cell <= BoardCells; ++cell) table[cell] = courseStartTables[c.course - 1][cell - 1];
    game.press("C-S-b");
    expectBoard(nextLine(count), c.language, table);

    // The fewest moves, a few slides at a time: the key buffer holds sixteen
    // keys.  The words of the game come too, one line each.
    std::vector<solver::Move> moves = solver::solveCourse(c.course).moves;
    std::istringstream keys(solver::cli::keysToPress(moves, 1));
    std::vector<std::string> batch;
    int slides = 0;
    for (std::string name; keys >> name;) {
        std::string key = gametest::tmuxKey(name, 1);
        batch.push_back(key == ";" ? "\\;" : key);  // ; alone would end tmux's command
        bool slide = name == "↑" || name == "↓" || name == "←" || name == "→";
        slides += slide ? 1 : 0;
        if (batch.size() >= 6 || slides == static_cast<int>(moves.size())) {
            game.keys(batch);
            batch.clear();
            ASSERT_TRUE(game.waitForRow(3, "移動回数" + gametest::fullWidth(slides))) << game.row(3);
        }
    }
    ASSERT_TRUE(game.waitForRow(25, "再挑戦 ？")) << game.row(25);
    for (const solver::Move& m : moves) applySlide(table.data(), m.anchor, m.direction, shapeOf(table[m.anchor]));
    // Past the game's words of the play, the board asked for at the win.
    std::size_t before = server->lines().size();
    game.press("C-S-b");
    std::vector<std::string> lines = server->waitForLines(before + 1);
    ASSERT_GT(lines.size(), before);
    std::string board = lines.back().substr(lines.back().find(' ') + 1);
    expectBoard(board, c.language, table);
    count = lines.size();

    game.press("S-F12");
    game.press("p");
    gametest::HeardPicked picked = gametest::heardPicked(nextLine(count), c.language);
    EXPECT_EQ(picked.fault, "");
    EXPECT_FALSE(picked.empty);
    game.type("x");
    EXPECT_EQ(game.waitForExit(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, ZomoReadout,
    testing::Values(ReadoutCase {1, words::Language::Japanese}, ReadoutCase {1, words::Language::English},
                    ReadoutCase {2, words::Language::English}, ReadoutCase {3, words::Language::Japanese},
                    ReadoutCase {4, words::Language::English}, ReadoutCase {5, words::Language::Japanese}),
    [](const testing::TestParamInfo<ReadoutCase>& info) {
        return "Course" + std::to_string(info.param.course) + "_" + words::languageCode(info.param.language);
    });

// The rate and the volume the player set reach the speech server, with the
// language, before the first word.
TEST(ZomoSpeechSettings, RateVolumeAndLanguageReachTheServer) {
    speechtest::FakeSpeechServer server;
    {
        gametest::TmuxGame game(ZOMO_PROGRAM,
                                {{"SPEECHD_ADDRESS", server.address()},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"ZOMO_LANG", "en"},
                                 {"ZOMO_SPEECH_RATE", "50"},
                                 {"ZOMO_SPEECH_VOLUME", "-20"}},
                                {"1"});
        ASSERT_TRUE(game.waitForScreen("ＰＬＡＹ")) << game.screen();
        game.press("Escape");
        ASSERT_TRUE(game.waitForScreen("終了してもよろしいですか")) << game.screen();
        game.press("Enter");
        EXPECT_EQ(game.waitForExit(), 1);
    }
    std::vector<std::string> received = server.received();
    ASSERT_GE(received.size(), 8u);
    EXPECT_EQ(std::vector(received.begin() + 1, received.begin() + 8),
              (std::vector<std::string> {"SET SELF LANGUAGE en", "SET SELF PRIORITY message", "SET SELF VOLUME -20",
                                         "SET SELF RATE 50", "CANCEL SELF", "SPEAK", "play"}));
}

// A folder of its own for the game's HOME and runtime folder.
class FreshFolder {
public:
    FreshFolder() {
        std::string pattern = testing::TempDir() + "zomo_fresh_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = mkdtemp(name.data());
    }
    ~FreshFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    // The names in the folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path_.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};

// With no speech server to be found, looking for one leaves no file behind:
// neither in HOME (~/.cache) nor in the runtime folder, with or without
// XDG_RUNTIME_DIR.
TEST(ZomoWithoutSpeech, LookingForAServerWritesNoFiles) {
    for (bool runtimeDirSet : {true, false}) {
        SCOPED_TRACE(runtimeDirSet ? "XDG_RUNTIME_DIR set" : "XDG_RUNTIME_DIR empty");
        FreshFolder home;
        FreshFolder runtime;
        {
            gametest::TmuxGame game(ZOMO_PROGRAM, {{"HOME", home.path()},
                                                   {"XDG_RUNTIME_DIR", runtimeDirSet ? runtime.path() : ""},
                                                   {"XDG_CACHE_HOME", ""},
                                                   {"SPEECHD_ADDRESS", ""},
                                                   {"SDL_AUDIODRIVER", "dummy"}});
            playShortSession(game);
        }
        EXPECT_EQ(home.entries(), std::vector<std::string> {});
        EXPECT_EQ(runtime.entries(), std::vector<std::string> {});
    }
}

// A speech server that answers nonsense, at connect or in the middle of the
// game, ends the speech and never the game: the session plays to its end
// through the quit dialog, and nothing of the server's shows in the terminal.
struct BadServerSession {
    const char* what;
    std::vector<std::string> replies;  // "" where the reply is a proper one
    bool hiddenWords;                  // the server was given up at connect
};

void PrintTo(const BadServerSession& bad, std::ostream* os) { *os << bad.what; }

class ZomoWithABadSpeechServer : public testing::TestWithParam<BadServerSession> {};

TEST_P(ZomoWithABadSpeechServer, PlaysOnToItsEnd) {
    speechtest::FakeSpeechServer server(GetParam().replies);
    TerminalOutput output;
    {
        gametest::TmuxGame game(ZOMO_PROGRAM, {{"SPEECHD_ADDRESS", server.address()}, {"SDL_AUDIODRIVER", "dummy"}});
        game.recordOutput(output.path());
        playShortSession(game);
    }
    // The game went as far as the faulty reply, and said nothing after it.
    EXPECT_EQ(server.received().size(), GetParam().replies.size());
    std::string text = output.text();
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    EXPECT_EQ(text.find("speechd"), std::string::npos) << text;
    std::vector<std::size_t> places = placesInOrder(text, hiddenSessionWords);
    for (std::size_t place : places) {
        if (GetParam().hiddenWords) {
            EXPECT_NE(place, std::string::npos);
        }
    }
}

// The replies in order: CLIENT_NAME, LANGUAGE, PRIORITY, VOLUME, then CANCEL,
// SPEAK and its data for each word (ﾌﾟﾚｲ, ﾑｽﾒ, ｺｿﾞｰ, ...).
std::vector<std::string> properThen(int proper, const std::string& reply) {
    std::vector<std::string> replies(static_cast<std::size_t>(proper), "");
    replies.push_back(reply);
    return replies;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Replies, ZomoWithABadSpeechServer,
    testing::Values(BadServerSession {"a short line at connect", {"OK\r\n"}, true},
                    BadServerSession {"closed in the middle of a reply at connect", {"", "201-" + speechtest::CloseNow}, true},
                    BadServerSession {"a short line in the game", properThen(11, "23\r\n"), false},
                    BadServerSession {"garbage in the game", properThen(9, "Fatal error\r\n"), false},
                    BadServerSession {"closed in the middle of a reply in the game",
                                      properThen(9, "225-1\r\n" + speechtest::CloseNow), false}),
    [](const testing::TestParamInfo<BadServerSession>& info) { return gametest::caseName(info.param.what); });
// clang-format on

}  // namespace
