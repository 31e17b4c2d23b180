// build/zomo in a real terminal (tmux) against a private speech-dispatcher:
// the words of a short session arrive in order and in Japanese.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>

#include "fake_speech_server.h"
#include "tests/support/case_names.h"
#include "tests/support/tmux_game.h"
#include "private_speech_server.h"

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

const std::vector<std::string> sessionWords = {
    "ja プレイ", "ja ムスメ", "ja コゾー", "ja イドー", "ja コゾー",
    "ja イドー", "ja コゾー", "ja イドー", "ja サンカイ",
};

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

TEST_F(ZomoSpeech, TheSettingTurnsSpeechOffWhileAServerRuns) {
    {
        gametest::TmuxGame game(ZOMO_PROGRAM, {{"SPEECHD_ADDRESS", server->address()},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"ZOMO_SPEECH", "off"}});
        playShortSession(game);
    }
    EXPECT_TRUE(server->lines().empty());
}

const std::vector<std::string> hiddenSessionWords = {"ﾌﾟﾚｲ", "ﾑｽﾒ", "ｺｿﾞｰ", "ｲﾄﾞｰ", "ｺｿﾞｰ",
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

INSTANTIATE_TEST_SUITE_P(
    Replies, ZomoWithABadSpeechServer,
    testing::Values(BadServerSession {"a short line at connect", {"OK\r\n"}, true},
                    BadServerSession {"closed in the middle of a reply at connect", {"", "201-" + speechtest::CloseNow}, true},
                    BadServerSession {"a short line in the game", properThen(11, "23\r\n"), false},
                    BadServerSession {"garbage in the game", properThen(9, "Fatal error\r\n"), false},
                    BadServerSession {"closed in the middle of a reply in the game",
                                      properThen(9, "225-1\r\n" + speechtest::CloseNow), false}),
    [](const testing::TestParamInfo<BadServerSession>& info) { return gametest::caseName(info.param.what); });

}  // namespace
