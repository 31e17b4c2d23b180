// SPDX-License-Identifier: MIT
#include "platform/speech/speech_client.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/sjis_literal.h"
#include "private_speech_server.h"

namespace {

using namespace std::chrono_literals;

// Drives a SpeechClient against a private server process and judges it by the lines that process
// writes down. The fixture starts a server for each of its tests and puts its address in
// SPEECHD_ADDRESS, so a client must connect after SetUp. A test then says a word, lets the client
// settle and waits for the server's line count; some freeze or stop the process to see the client
// fall silent without holding up its caller. The setting's table and the test without a server
// need no process.
TEST(SpeechTurnedOff, ReadsTheSetting) {
    struct Case {
        const char* setting;
        bool off;
    } cases[] = {{nullptr, false}, {"", false}, {"on", false}, {"1", false},   {"off", true},
                 {"OFF", true},    {"0", true}, {"no", true},  {"False", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(speech::speechTurnedOff(c.setting), c.off) << (c.setting ? c.setting : "(unset)");
    }
}

class SpeechClientWithServer : public testing::Test {
protected:
    void SetUp() override {
        server.emplace();
        // A fatal failure inside the server's construction leaves only the function it stands in;
        // this check ends SetUp too, and the test body is then skipped.
        ASSERT_FALSE(HasFatalFailure());
        setenv("SPEECHD_ADDRESS", server->address().c_str(), 1);
    }
    void TearDown() override { unsetenv("SPEECHD_ADDRESS"); }

    // Says a word and waits until the server has written it down.
    void sayAndHear(speech::SpeechClient& client, const char* sjisWord, std::size_t linesThen) {
        // The wait matters: a word said while another is still waiting can take its place.
        // linesThen is the total in the log so far, not the lines this word adds.
        client.say(sjisWord);
        ASSERT_TRUE(client.settle(5s));
        ASSERT_EQ(server->waitForLines(linesThen).size(), linesThen) << "waiting for " << sjisWord;
    }

    std::optional<speechtest::PrivateSpeechServer> server;
};

TEST_F(SpeechClientWithServer, WordsArriveInOrderInJapanese) {
    speech::SpeechClient client;
    ASSERT_TRUE(client.connect(5s));
    sayAndHear(client, "ﾌﾟﾚｲ"_sj, 1);
    sayAndHear(client, "ﾑｽﾒ"_sj, 2);
    sayAndHear(client, "ｲﾄﾞｰ"_sj, 3);
    sayAndHear(client, "3ｶｲ"_sj, 4);
    // The server turns half-width katakana into full-width itself; the move
    // count goes as its reading.
    EXPECT_EQ(server->lines(), (std::vector<std::string> {"ja プレイ", "ja ムスメ", "ja イドー", "ja サンカイ"}));
}

TEST_F(SpeechClientWithServer, ABlankOnlyCutsOff) {
    speech::SpeechClient client;
    ASSERT_TRUE(client.connect(5s));
    sayAndHear(client, "ｱｷ"_sj, 1);
    client.say(" ");
    ASSERT_TRUE(client.settle(5s));
    sayAndHear(client, "ﾁﾁ"_sj, 2);
    EXPECT_EQ(server->lines(), (std::vector<std::string> {"ja アキ", "ja チチ"}));
    EXPECT_TRUE(client.connected());
}

TEST_F(SpeechClientWithServer, WordsForAServerThatStoppedAnsweringDoNotPileUp) {
    speech::SpeechClient client;
    ASSERT_TRUE(client.connect(5s));
    sayAndHear(client, "ﾑｽﾒ"_sj, 1);
    // A frozen process keeps its socket open, so the client meets silence here, not a closed
    // connection.
    kill(server->pid(), SIGSTOP);
    for (int i = 0; i < 200; ++i) {
        client.say("ｲﾄﾞｰ"_sj);  // each returns at once: the server is not asked
    }
    client.say("125ｶｲ"_sj);
    // The server must run again before settle, which waits for its answers.
    kill(server->pid(), SIGCONT);
    ASSERT_TRUE(client.settle(10s));
    std::vector<std::string> heard = server->waitForLine("ja ヒャクニジューゴカイ");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "ja ヒャクニジューゴカイ");
    EXPECT_LE(heard.size(), 3u);  // the first word, at most the word in flight, then the newest
}

TEST_F(SpeechClientWithServer, AServerThatDiesEndsTheSpeechNotTheGame) {
    speech::SpeechClient client;
    ASSERT_TRUE(client.connect(5s));
    sayAndHear(client, "ﾑｽﾒ"_sj, 1);
    server->stop();
    // Writing to the closed socket fails (no SIGPIPE ends the process); the
    // client gives up on the server and ignores the words after.
    for (int i = 0; i < 5 && client.connected(); ++i) {
        client.say("ｲﾄﾞｰ"_sj);
        client.settle(5s);
    }
    EXPECT_FALSE(client.connected());
    client.say("ｲﾄﾞｰ"_sj);
    EXPECT_TRUE(client.settle(1s));
}

TEST_F(SpeechClientWithServer, AServerThatDoesNotAnswerCountsAsNone) {
    // The system still accepts connections for a frozen listener, so connect has to fail on the
    // missing reply, within its 300ms.
    kill(server->pid(), SIGSTOP);
    speech::SpeechClient client;
    EXPECT_FALSE(client.connect(300ms));
    client.say("ﾑｽﾒ"_sj);
    kill(server->pid(), SIGCONT);
    EXPECT_FALSE(client.connected());
}

TEST(SpeechClient, WithoutAServerThereIsNoSpeech) {
    std::string nowhere = "unix_socket:" + testing::TempDir() + "zomo_no_speechd_here.sock";
    setenv("SPEECHD_ADDRESS", nowhere.c_str(), 1);
    speech::SpeechClient client;
    EXPECT_FALSE(client.connect(5s));
    client.say("ﾑｽﾒ"_sj);
    EXPECT_TRUE(client.settle(1s));
    // There is no fixture here to clear the variable; the checks above are EXPECTs, so a failed
    // one still reaches this line.
    unsetenv("SPEECHD_ADDRESS");
}

}  // namespace
