// build/zomo in a real terminal (tmux) against a private speech-dispatcher:
// the words of a short session arrive in order and in Japanese.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/tests/tmux_game.h"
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
    "ja イドー", "ja コゾー", "ja イドー", "ja 3カイ",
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

TEST(ZomoWithoutSpeech, TheGameRunsOnItsHiddenWords) {
    TerminalOutput output;
    gametest::TmuxGame game(ZOMO_PROGRAM, {{"SPEECHD_ADDRESS", "unix_socket:" + testing::TempDir() + "no_speechd.sock"},
                                           {"SDL_AUDIODRIVER", "dummy"}});
    game.recordOutput(output.path());
    playShortSession(game);
    std::vector<std::string> hidden = {"ﾌﾟﾚｲ", "ﾑｽﾒ", "ｺｿﾞｰ", "ｲﾄﾞｰ", "ｺｿﾞｰ", "ｲﾄﾞｰ", "ｺｿﾞｰ", "ｲﾄﾞｰ", "3ｶｲ"};
    for (std::size_t place : placesInOrder(output.text(), hidden)) {
        EXPECT_NE(place, std::string::npos);
    }
}

}  // namespace
